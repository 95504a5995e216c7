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
}  // namespace

ContentResult parseJsonText(const std::string& text, const std::string& file, Json& out) {
    if (size_t deep = tooDeepAt(text); deep != std::string::npos)
        return ContentResult::failure(at(file, lineColumnAt(text, deep)) + "nested deeper than " +
                                      std::to_string(kMaxJsonDepth) + " levels");
    try {
        out = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // e.byte is 1-based: the position of the byte that was read last.
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        return ContentResult::failure(at(file, lineColumnAt(text, offset)) + reason(e.what()));
    } catch (const std::exception& e) {
        return ContentResult::failure(file + ": " + e.what());
    }
    return ContentResult::success();
}

}  // namespace engine
