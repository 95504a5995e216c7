#pragma once
// A binding of a button (or any content-set action) to a public command of a component in the same
// file, written "path:Type.Command", for example "Canvas:UI_Manager.RestartScene".
#include <string>

#include "engine/content/Registry.h"

namespace engine {

class CommandRef {
public:
    /// Runs the command; does nothing when unbound or when the target is gone.
    void invoke() const {
        if (Component* c = target_.get(); c && command_) command_->invoke(*c);
    }
    bool bound() const { return command_ != nullptr; }
    const std::string& text() const { return text_; }

private:
    friend struct FieldCodec<CommandRef>;
    Ref<Component> target_;
    const CommandInfo* command_ = nullptr;
    std::string text_;
    std::string typeName_;
};

template <> struct FieldCodec<CommandRef> {
    static const char* label() { return "\"path:Type.Command\""; }
    static void read(const Json& j, CommandRef& v, ReadContext& ctx) {
        if (j.is_null()) return void(v = CommandRef());
        if (!j.is_string()) return ctx.error("expected \"path:Type.Command\"");
        std::string s = j.get<std::string>();
        size_t colon = s.rfind(':'), dot = s.rfind('.');
        if (colon == std::string::npos || dot == std::string::npos || dot < colon)
            return ctx.error("expected \"path:Type.Command\", got '" + s + "'");
        std::string path = s.substr(0, colon), type = s.substr(colon + 1, dot - colon - 1), cmd = s.substr(dot + 1);
        const TypeInfo* info = Registry::global().find(type);
        if (!info) return ctx.error("unknown component type '" + type + "'");
        const CommandInfo* command = info->findCommand(cmd);
        if (!command) return ctx.error("'" + type + "' has no command '" + cmd + "'");
        v.text_ = s;
        v.typeName_ = info->name;
        v.command_ = command;
        std::type_index wanted = info->type;
        ctx.deferTypedReference(
            path, info->name, [wanted](const Component& c) { return std::type_index(typeid(c)) == wanted; },
            [&v](Object* o) { v.target_ = Ref<Component>(static_cast<Component*>(o)); });
    }
    /// Written with the target's path in the file being saved (null when unbound or outside it).
    static Json write(const CommandRef& v, WriteContext& w) {
        Component* target = v.target_.get();
        if (!target || !v.command_) return nullptr;
        bool ok = false;
        std::string path = w.pathOf(target->gameObject(), ok);
        return ok ? Json(path + ":" + v.typeName_ + "." + v.command_->name) : Json(nullptr);
    }
};

}  // namespace engine
