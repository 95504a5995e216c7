/*
 * Converts field values between JSON and engine types, checks values against ranges, and keeps the
 * asset loaders by type. The codecs here report a bad value through the ReadContext and leave the
 * target untouched, so a default survives a failed read. Vectors, rotations and colour arrays go
 * through readFloats and readNumber, which report the error themselves, so their callers just
 * return. The range checks return their message instead, empty when the value passes.
 */
#include "engine/content/FieldTable.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <typeindex>

namespace engine {

namespace {
bool readNumber(const Json& j, double& out, ReadContext& ctx, const char* what) {
    if (!j.is_number()) {
        ctx.error(std::string("expected ") + what);
        return false;
    }
    out = j.get<double>();
    if (!std::isfinite(out)) {
        ctx.error("expected a finite number");
        return false;
    }
    return true;
}

// Needs an array of exactly `n` numbers. On failure `out` may be partly written, so callers pass a
// local buffer and use it only on true.
bool readFloats(const Json& j, float* out, size_t n, ReadContext& ctx, const char* label) {
    if (!j.is_array() || j.size() != n) {
        ctx.error(std::string("expected ") + label);
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        double d;
        if (!readNumber(j[i], d, ctx, label)) return false;
        // Tested before the cast, because converting a double beyond the float range is undefined.
        // 1e39 is refused, as a float ends near 3.4e38.
        if (std::fabs(d) > std::numeric_limits<float>::max()) {
            ctx.error("number out of range");
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void FieldCodec<int>::read(const Json& j, int& v, ReadContext& ctx) {
    if (!j.is_number_integer()) return ctx.error("expected an integer");
    // Compared as uint64_t because a number above the int64_t range would not keep its value in
    // the signed branch below.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return ctx.error("integer out of range");
        v = static_cast<int>(u);
        return;
    }
    auto i = j.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        return ctx.error("integer out of range");
    v = static_cast<int>(i);
}

void FieldCodec<float>::read(const Json& j, float& v, ReadContext& ctx) {
    double d;
    if (!readNumber(j, d, ctx, "a number")) return;
    if (std::fabs(d) > std::numeric_limits<float>::max()) return ctx.error("number out of range");
    v = static_cast<float>(d);
}

void FieldCodec<Vec2>::read(const Json& j, Vec2& v, ReadContext& ctx) {
    float f[2];
    if (readFloats(j, f, 2, ctx, "[x, y]")) v = Vec2(f[0], f[1]);
}

void FieldCodec<Vec3>::read(const Json& j, Vec3& v, ReadContext& ctx) {
    float f[3];
    if (readFloats(j, f, 3, ctx, "[x, y, z]")) v = Vec3(f[0], f[1], f[2]);
}

void FieldCodec<Quat>::read(const Json& j, Quat& v, ReadContext& ctx) {
    float f[3];
    if (readFloats(j, f, 3, ctx, "[x, y, z] Euler degrees")) v = fromEuler(Vec3(f[0], f[1], f[2]));
}

// Goes through the Vec3 codec, so the output is the same three-number form that read accepts.
Json FieldCodec<Quat>::write(const Quat& v, WriteContext& w) {
    return FieldCodec<Vec3>::write(toEuler(v), w);
}

void FieldCodec<Color>::read(const Json& j, Color& v, ReadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return ctx.error("expected \"#rrggbb\" or \"#rrggbbaa\"");
        // Alpha starts at 1, so "#rrggbb" is opaque.
        float c[4] = {0, 0, 0, 1};
        // Each pass takes two digits after the '#': three passes for 7 characters, four for 9. In
        // "#ff8000" the second pair, 80, gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = hexDigit(s[1 + 2 * i]), lo = hexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return ctx.error("bad hex digit in colour");
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        v = {c[0], c[1], c[2], c[3]};
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        // With three numbers c[3] keeps its 1. Channels are not clamped to 0..1, so brighter
        // values are kept.
        if (!readFloats(j, c, j.size(), ctx, "[r, g, b, a]")) return;
        v = {c[0], c[1], c[2], c[3]};
        return;
    }
    ctx.error("expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
}

// Written as four numbers even when the colour was read from hex, so channels outside 0..1 or
// between the 1/255 steps are not lost.
Json FieldCodec<Color>::write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }

void FieldCodec<LayerMask>::read(const Json& j, LayerMask& v, ReadContext& ctx) {
    if (!j.is_array()) return ctx.error("expected a list of layers (names or numbers 0..31)");
    LayerMask m;
    for (const Json& e : j) {
        int layer = -1;
        if (e.is_number_integer()) {
            auto i = e.get<int64_t>();
            // A number outside 0..31 becomes -1 and so takes the same error path as an unknown
            // name.
            layer = i >= 0 && i < 32 ? static_cast<int>(i) : -1;
        } else if (e.is_string()) {
            layer = ctx.layerByName(e.get<std::string>());
        }
        if (layer < 0) return ctx.error("unknown layer " + e.dump());
        // The shift needs a layer below 32: numbers are limited above, and parseBuildList holds
        // named layers to 0..31. Naming a layer twice sets the same bit again.
        m.bits |= 1u << layer;
    }
    // Assigned only after the whole list has been read, so one bad entry leaves the old mask
    // intact.
    v = m;
}

// Writes numbers in ascending order, not names, so a list read by name comes back as numbers.
Json FieldCodec<LayerMask>::write(const LayerMask& v, WriteContext&) {
    Json out = Json::array();
    for (int i = 0; i < 32; ++i)
        if (v.contains(i)) out.push_back(i);
    return out;
}

// --- Ranges, required fields, duplicate names ----------------------------------------------------

namespace {
std::string formatNumber(double v, bool integer) {
    char buf[40];
    // The bound lies just under the int64_t maximum, beyond which the cast is undefined; larger
    // values use the %.7g form. Seven digits also print a float 0.1 widened to double as 0.1.
    if (integer && std::fabs(v) < 9.2e18)
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    else
        std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}
std::string rangeText(const Range& r, bool integer) {
    return formatNumber(r.min, integer) + " to " + formatNumber(r.max, integer);
}
}  // namespace

// Both ends are inclusive, and NaN fails because its comparisons are false. 12 against 0..10 gives
// "12 is out of range (0 to 10)".
std::string rangeFault(double value, const Range& range, bool integer) {
    if (value >= range.min && value <= range.max) return {};
    return formatNumber(value, integer) + " is out of range (" + rangeText(range, integer) + ")";
}

std::string listLengthFault(size_t length, const Range& range) {
    double n = static_cast<double>(length);
    if (n >= range.min && n <= range.max) return {};
    return "a list of " + std::to_string(length) + " is out of range (" + rangeText(range, true) + " entries)";
}

// Reports the first component that fails, with its name in front: "y: 5 is out of range (0 to 1)".
std::string RangeCheck<Vec2>::fault(const Vec2& v, const Range& r) {
    const char* names[] = {"x", "y"};
    for (int i = 0; i < 2; ++i)
        if (std::string f = rangeFault(v[i], r, false); !f.empty()) return std::string(names[i]) + ": " + f;
    return {};
}

std::string RangeCheck<Vec3>::fault(const Vec3& v, const Range& r) {
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
        if (std::string f = rangeFault(v[i], r, false); !f.empty()) return std::string(names[i]) + ": " + f;
    return {};
}

// A null pointer stands for a missing key and counts the same as JSON null. An empty string counts
// as unset only when the caller asks for that.
bool isUnsetValue(const Json* value, bool emptyStringIsUnset) {
    if (!value || value->is_null()) return true;
    return emptyStringIsUnset && value->is_string() && value->get_ref<const std::string&>().empty();
}

// Throws instead of returning a message, because the repeated name is in a type's declaration and
// not in a content file.
void refuseDuplicateFields(const std::string& typeLabel, const std::vector<std::string>& names) {
    std::set<std::string> seen;
    for (const std::string& n : names)
        if (!seen.insert(n).second)
            throw std::logic_error("type '" + typeLabel + "' declares the field '" + n + "' twice");
}

// --- Asset loaders by type -----------------------------------------------------------------------

namespace {
// A local static is built on first use, so a loader can be registered during static
// initialization, whatever order the source files are initialized in.
std::map<std::type_index, const AssetLoader*>& assetLoaders() {
    static std::map<std::type_index, const AssetLoader*> loaders;
    return loaders;
}
}  // namespace

// Only the address is stored, so the loader must outlive its use through this table. A second
// loader for the same type replaces the first.
void registerAssetLoader(const AssetLoader& loader) { assetLoaders()[loader.type] = &loader; }

// Returns nullptr when no loader is registered for exactly this type; find is used so that a
// lookup adds no entry.
const AssetLoader* assetLoaderOf(const std::type_info& type) {
    auto it = assetLoaders().find(std::type_index(type));
    return it == assetLoaders().end() ? nullptr : it->second;
}

}  // namespace engine
