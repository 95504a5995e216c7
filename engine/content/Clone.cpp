/*
 * Copies a live object by saving it to JSON in memory, parsing that into an ObjectDesc and
 * building a new tree from it. One ExternalObjects table serves both halves: writing fills it with
 * tokens for objects outside the tree, and the builder receives it to turn them back into those
 * objects.
 */
#include "engine/content/Clone.h"

#include "engine/content/Save.h"
#include "engine/content/TreeBuilder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Inside the original's tree: a path; outside: a token for the same object.
class CloneWriteContext : public SubtreeWriteContext {
public:
    CloneWriteContext(const GameObject& root, ExternalObjects& external) : SubtreeWriteContext(root), external_(external) {}
    std::string pathOf(const GameObject& obj, bool& ok) override {
        // The base class clears ok for an object outside the tree. It is set again here because a
        // writer that sees false, such as CommandRef's, saves null and the copy would lose the
        // reference.
        std::string path = SubtreeWriteContext::pathOf(obj, ok);
        if (ok) return path;
        ok = true;
        return external_.tokenFor(obj);
    }

private:
    ExternalObjects& external_;
};
}  // namespace

GameObject* cloneObject(const GameObject& original, const std::optional<Pose>& worldPose, Transform* parent,
                        ContentResult* resultOut) {
    GameObject* root = nullptr;
    ContentResult r;
    try {
        Engine& engine = original.engine();
        const std::string label = "clone of '" + original.name() + "'";
        ExternalObjects external;
        CloneWriteContext paths(original, external);
        Json saved = saveObject(original, paths, nullptr);  // layers as numbers

        ObjectDesc desc;
        r = parseObjectDesc(saved, label, LayerTable{}, "", "(root)", desc);
        std::optional<Pose> pose = worldPose;
        // A copy without a parent is a root, so the original's local pose, relative to its own
        // parent, would misplace it.
        if (!pose && !parent) pose = Pose{original.transform().position(), original.transform().rotation()};
        if (r) {
            TreeBuilder b(TreeBuilder::Mode::Build, &engine, engine.subsystem<ContentLibrary>());
            b.skipTemplateRefChecks();
            // With a pose the tree starts as a root, where local and world pose agree; the parent
            // is attached below.
            GameObject* made = b.addDetachedTree(desc, label, pose ? nullptr : parent, &external);
            if (!made || !b.resolveReferences()) {
                r = b.result();
            } else {
                if (pose) {
                    made->transform().setLocalPosition(pose->position);
                    made->transform().setLocalRotation(pose->rotation);
                    if (parent) made->transform().setParent(parent, true);
                }
                b.finish();
                root = made;
            }
        }
    } catch (const std::exception& e) {
        r = ContentResult::failure(std::string("clone: unexpected fault: ") + e.what());
    }
    if (!r) logError("object '{}' was not cloned: {}", original.name(), r.message);
    if (resultOut) *resultOut = r;
    return root;
}

}  // namespace engine
