#pragma once
// A data asset by name: plain game data (a car variant's numbers, say) kept in
// <content>/assets/<Name>.json and read into a struct with its own field list:
//
//     struct CarVariant {
//         float topSpeed = 20;
//         Color paint;
//         static void describe(Fields<CarVariant>& f) {
//             f.field("topSpeed", &CarVariant::topSpeed).field("paint", &CarVariant::paint);
//         }
//     };
//     TT_FIELD(engine::AssetRef<CarVariant>, variant);   // in a file: "variant": "Taxi"
//
// Each asset is read once per type and cached by the content library; the launch check reads every
// asset the build list reaches. An asset is plain data: it may name templates and other assets, but
// cannot refer to objects. This header is light (no JSON); the reading lives in content/FieldTable.h,
// and a type's reader is known once a field of type AssetRef<T> has joined a registered field list.
//
// A type may keep its files in a folder of their own under assets/, and check what no single field
// can (a name that must be one of another field's entries):
//
//     static constexpr const char* kAssetFolder = "effects";   // "Dust": assets/effects/Dust.json
//     void checkContent(ReadContext& ctx) const;               // ctx.errorAt("layers[2].size", "...")
//
// checkContent runs once all fields are read, when the launch check or a build first reads the file;
// what it reports makes the file fail to load like a bad field does.
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/content/Fields.h"

namespace engine {

/// The running engine's content library's asset of this type (for AssetRef::get()): nullptr, with a
/// log line, when there is none or it cannot be read.
const void* runningAsset(const std::string& name, const std::type_info& type);

/// Unconstrained so that a struct may hold an AssetRef to its own type; T must be a described struct
/// where the reference is read.
template <class T> class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    /// The asset's data: set when the file that holds this reference was loaded, else loaded on the
    /// first call from the running engine's content library. nullptr when empty or unusable (logged).
    const T* get() const {
        if (!cached_ && !name_.empty()) cached_ = static_cast<const T*>(runningAsset(name_, typeid(T)));
        return cached_;
    }
    const T* operator->() const { return get(); }
    bool operator==(const AssetRef& other) const { return name_ == other.name_; }

private:
    friend struct FieldCodec<AssetRef<T>>;
    std::string name_;
    mutable const T* cached_ = nullptr;
};

}  // namespace engine
