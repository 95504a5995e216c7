#include "engine/content/JsonText.h"

namespace engine {

namespace {
struct LineColumn {
    size_t line = 1, column = 1;
};

// `offset` counts bytes from 0; the column counts bytes from 1 on its line.
LineColumn lineColumnAt(const std::string& text, size_t offset) {
    LineColumn lc;
    offset = std::min(offset, text.size());
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++lc.line;
            lc.column = 1;
        } else {
            ++lc.column;
        }
    }
    return lc;
}

std::string at(const std::string& file, const LineColumn& lc) {
    return file + ": line " + std::to_string(lc.line) + ", column " + std::to_string(lc.column) + ": ";
}

// The offset of the first bracket that opens deeper than the limit, or npos.
size_t tooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// nlohmann's message without its "[json.exception...] parse error at line L, column C: " prefix.
std::string reason(const std::string& what) {
    size_t column = what.find("column ");
    size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
    size_t bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

// The standard DOM builder, except that any error (a syntax error, or a number too large, which
// nlohmann raises without a position) is kept with the byte where it happened instead of thrown.
struct LocatingParser : nlohmann::detail::json_sax_dom_parser<Json> {
    explicit LocatingParser(Json& out) : json_sax_dom_parser(out, false) {}
    template <class Exception> bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        failed = true;
        byte = position;
        what = ex.what();
        return false;
    }
    bool failed = false;
    std::size_t byte = 0;  // bytes read when the error was found
    std::string what;
};
}  // namespace

ContentResult parseJsonText(const std::string& text, const std::string& file, Json& out) {
    if (size_t deep = tooDeepAt(text); deep != std::string::npos)
        return ContentResult::failure(at(file, lineColumnAt(text, deep)) + "nested deeper than " +
                                      std::to_string(kMaxJsonDepth) + " levels");
    try {
        Json parsed;
        LocatingParser parser(parsed);
        Json::sax_parse(text, &parser);
        if (parser.failed) {
            // The position counts the bytes read: the last one read is where the mistake shows.
            size_t offset = parser.byte > 0 ? parser.byte - 1 : 0;
            return ContentResult::failure(at(file, lineColumnAt(text, offset)) + reason(parser.what));
        }
        out = std::move(parsed);
    } catch (const std::exception& e) {
        return ContentResult::failure(file + ": " + e.what());
    }
    return ContentResult::success();
}

}  // namespace engine
