#include "engine/content/JsonText.h"

#include <iterator>
#include <set>
#include <vector>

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

// The text as the parser reads it, counting the bytes handed over, so that a mistake the parser does
// not report itself (a duplicate key) still has a place.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, size_t* read) : at_(at), read_(read) {}
    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        ++at_;
        ++*read_;
        return *this;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
    bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

private:
    const char* at_;
    size_t* read_;
};

// The standard DOM builder, except that any error (a syntax error, or a number too large, which
// nlohmann raises without a position) is kept with the byte where it happened instead of thrown, and
// that a key given twice in one object is an error (nlohmann would keep the last one silently).
struct LocatingParser : nlohmann::detail::json_sax_dom_parser<Json> {
    LocatingParser(Json& out, const size_t& bytesRead) : json_sax_dom_parser(out, false), read(bytesRead) {}
    template <class Exception> bool parse_error(std::size_t position, const std::string&, const Exception& ex) {
        failed = true;
        byte = position;
        what = ex.what();
        return false;
    }
    bool start_object(std::size_t length) {
        keys.emplace_back();
        return json_sax_dom_parser::start_object(length);
    }
    bool end_object() {
        keys.pop_back();
        return json_sax_dom_parser::end_object();
    }
    bool key(string_t& name) {
        if (!keys.back().insert(name).second) {
            // The key's closing quote is the last byte read.
            failed = true;
            byte = read;
            what = "duplicate key \"" + name + "\" (a key appears once in an object)";
            return false;
        }
        return json_sax_dom_parser::key(name);
    }
    bool failed = false;
    std::size_t byte = 0;  // bytes read when the error was found
    std::string what;
    const size_t& read;
    std::vector<std::set<std::string>> keys;  // the keys seen so far in each open object, innermost last
};
}  // namespace

ContentResult parseJsonText(const std::string& text, const std::string& file, Json& out) {
    if (size_t deep = tooDeepAt(text); deep != std::string::npos)
        return ContentResult::failure(at(file, lineColumnAt(text, deep)) + "nested deeper than " +
                                      std::to_string(kMaxJsonDepth) + " levels");
    // nlohmann reads a NUL byte as the end of the text, so that whatever follows would be dropped.
    if (size_t nul = text.find('\0'); nul != std::string::npos)
        return ContentResult::failure(at(file, lineColumnAt(text, nul)) + "a NUL byte (a content file is text)");
    try {
        Json parsed;
        size_t read = 0;
        LocatingParser parser(parsed, read);
        Json::sax_parse(CountingIterator(text.data(), &read), CountingIterator(text.data() + text.size(), &read),
                        &parser);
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
