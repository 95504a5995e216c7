// Every kind of bad content gives one message naming the file, the object and the field; the launch
// check finds it without making objects, and building the scene stops with the same message.
#include "ContentFixture.h"

namespace contenttest {
namespace {

// Runs broken content through the content library and compares the complete error text. Each table
// row overwrites or adds files in a copy of a small working game; the parameterized test opens
// that folder, checks all of it, and then, for most rows, builds Level1 and expects the same
// message again. After each step no object may exist and no event may have been recorded. The last
// test covers faults in the build list itself, which already stop the library from opening.
struct BadCase {
    const char* what;
    // Path inside the content folder, then the full text of the file. Rows with several files set
    // up faults that span them, such as cycles.
    std::vector<std::pair<std::string, std::string>> files;  // written over the tiny game
    // Compared for equality after the test folder's real location has been shown as "content/", so
    // any change to the wording of a message has to be made here too.
    std::string expected;                                    // the whole message
    // False only for the row whose build list names a missing Level3: Level1 itself is sound
    // there, so only the check of the whole game can report the fault.
    bool buildFails = true;                                  // building Level1 gives the same message
};

// A scene whose only object is `object`.
std::string sceneWith(const std::string& object) { return R"({"name": "Level1", "objects": [)" + object + "]}"; }

// The text is two objects separated by a comma, which sceneWith places side by side in its list.
// '%' marks where a row's wheel fields go. Dust is there as a valid target, so "Dust" resolves
// while the misspelt "Dustt" is the dangling reference.
const std::string kVanWithWheel = R"({"name": "Van", "children": [{"name": "Wheels", "children": [{"name": "FL",
    "components": [{"type": "Wheel", %}]}]}]}, {"name": "Dust", "components": [{"type": "DustEffect"}]})";
// Puts the given fields in place of the first '%'. For example, "dustt": "Dust" gives {"type":
// "Wheel", "dustt": "Dust"}, a wheel at Van/Wheels/FL whose one fault is the field name.
std::string wheelWith(const std::string& fields) {
    // Works on a copy because replace changes the string it is called on, and later rows need the
    // '%' still in place.
    std::string s = kVanWithWheel;
    return sceneWith(s.replace(s.find('%'), 1, fields));
}

// Built once, on the first call, so the test body, the parameter range and the test names all
// index the same rows. A message blames the file that holds the fault, not the scene that led
// there: a bad field in a template names the template, and the cycle A -> B -> A names B.json,
// where the link back to A stands. An object without a usable name is shown by its place in the
// list, counted from 0, as in 'Van/children[1]'.
const std::vector<BadCase>& badCases() {
    static const std::vector<BadCase> cases = {
        {"malformed JSON",
         {{"scenes/Level1.json", "{\n  \"objects\": [\n    {\"name\": \"Van\" \"tag\": \"x\"}\n  ]\n}"}},
         "content/scenes/Level1.json: line 3, column 24: syntax error while parsing object - unexpected string "
         "literal; expected '}'"},
        {"number too large for any field", {{"scenes/Level1.json", "{\"objects\": [\n  {\"name\": \"A\", \"x\": 1e999}]}"}},
         "content/scenes/Level1.json: line 2, column 26: number overflow parsing '1e999'"},
        {"NUL byte that would end the text early",
         {{"scenes/Level1.json", std::string("{\"objects\": [\n  {\"name\": \"A\"}]}") + '\0' + "{\"objects\": 3"}},
         "content/scenes/Level1.json: line 2, column 18: a NUL byte (a content file is text)"},
        {"key given twice in one object",
         {{"scenes/Level1.json", "{\"objects\": [\n  {\"name\": \"Box\", \"components\": [{\"type\": \"Probe\", \"count\": 1,\n"
                                 "    \"count\": 2}]}]}"}},
         "content/scenes/Level1.json: line 3, column 11: duplicate key \"count\" (a key appears once in an object)"},
        {"JSON nested too deep", {{"scenes/Level1.json", std::string(200, '[')}},
         "content/scenes/Level1.json: line 1, column 129: nested deeper than 128 levels"},
        {"scene is not an object", {{"scenes/Level1.json", "[]"}},
         "content/scenes/Level1.json: expected an object {\"objects\": [...]}"},
        {"scene named unlike its file", {{"scenes/Level1.json", R"({"name": "Level2", "objects": []})"}},
         "content/scenes/Level1.json: key 'name': the scene is called 'Level2' but its file is 'Level1'"},
        {"unknown component type", {{"scenes/Level1.json", sceneWith(R"({"name": "Van", "children": [{"name": "Wheels", "children": [
                                       {"name": "FL", "components": [{"type": "Wheell"}]}]}]})")}},
         "content/scenes/Level1.json: object 'Van/Wheels/FL', component 'Wheell': unknown component type"},
        {"unknown field", {{"scenes/Level1.json", wheelWith(R"("dustt": "Dust")")}},
         "content/scenes/Level1.json: object 'Van/Wheels/FL', component 'Wheel', field 'dustt': unknown field "
         "(known: isTouchingRoad, dustStayTimer, dust)"},
        {"wrong value type", {{"scenes/Level1.json", wheelWith(R"("dustStayTimer": "long")")}},
         "content/scenes/Level1.json: object 'Van/Wheels/FL', component 'Wheel', field 'dustStayTimer': expected a "
         "number"},
        {"dangling reference", {{"scenes/Level1.json", wheelWith(R"("dust": "Dustt")")}},
         "content/scenes/Level1.json: object 'Van/Wheels/FL', component 'Wheel', field 'dust': no object at path "
         "'Dustt'"},
        {"reference to a component the object lacks", {{"scenes/Level1.json", wheelWith(R"("dust": "Van/Wheels")")}},
         "content/scenes/Level1.json: object 'Van/Wheels/FL', component 'Wheel', field 'dust': the object at "
         "'Van/Wheels' has no component 'DustEffect'"},
        {"bad value inside a list of structs",
         {{"scenes/Level1.json",
           sceneWith(R"({"name": "Box", "components": [{"type": "Probe", "parts": [{"mesh": "box"}, {"size": [1, 2]}]}]})")}},
         "content/scenes/Level1.json: object 'Box', component 'Probe', field 'parts[1].size': expected [x, y, z]"},
        {"unknown key inside a struct",
         {{"scenes/Level1.json", sceneWith(R"({"name": "Box", "components": [{"type": "Probe", "parts": [{"colour": "#fff"}]}]})")}},
         "content/scenes/Level1.json: object 'Box', component 'Probe', field 'parts[0]': unknown field 'colour'"},
        {"unknown enum name",
         {{"scenes/Level1.json", sceneWith(R"({"name": "Box", "components": [{"type": "Probe", "mood": "Happy"}]})")}},
         "content/scenes/Level1.json: object 'Box', component 'Probe', field 'mood': unknown name 'Happy' (known: Calm, "
         "Busy, Lost)"},
        {"integer out of range",
         {{"scenes/Level1.json", sceneWith(R"({"name": "Box", "components": [{"type": "Probe", "count": 3000000000}]})")}},
         "content/scenes/Level1.json: object 'Box', component 'Probe', field 'count': integer out of range"},
        {"a single path where a list is wanted",
         {{"scenes/Level1.json", sceneWith(R"({"name": "Hub", "components": [{"type": "Linker", "probes": "Hub"}]})")}},
         "content/scenes/Level1.json: object 'Hub', component 'Linker', field 'probes': expected a list of a path to an "
         "object in this file"},
        {"missing template named by an object",
         {{"scenes/Level1.json", sceneWith(R"({"name": "Van", "template": "Vann"})")}},
         "content/scenes/Level1.json: object 'Van', key 'template': no template 'Vann' (content/templates/Vann.json "
         "cannot be opened)"},
        {"missing template named by a field",
         {{"scenes/Level1.json", sceneWith(R"({"name": "Spawner", "components": [{"type": "Probe", "prefab": "Ghost"}]})")}},
         "content/scenes/Level1.json: object 'Spawner', component 'Probe', field 'prefab': no template 'Ghost' "
         "(content/templates/Ghost.json cannot be opened)"},
        {"template name reaching outside the folder",
         {{"scenes/Level1.json",
           sceneWith(R"({"name": "Spawner", "components": [{"type": "Probe", "prefab": "../../etc/passwd"}]})")}},
         "content/scenes/Level1.json: object 'Spawner', component 'Probe', field 'prefab': '../../etc/passwd' is not a "
         "template name"},
        {"missing asset",
         {{"scenes/Level1.json", sceneWith(R"({"name": "Cab", "components": [{"type": "Probe", "variant": "Limo"}]})")}},
         "content/scenes/Level1.json: object 'Cab', component 'Probe', field 'variant': no asset 'Limo' "
         "(content/assets/Limo.json cannot be opened)"},
        {"bad value in an asset",
         {{"assets/Taxi.json", R"({"topSpeed": "fast"})"},
          {"scenes/Level1.json", sceneWith(R"({"name": "Cab", "components": [{"type": "Probe", "variant": "Taxi"}]})")}},
         "content/assets/Taxi.json: field 'topSpeed': expected a number"},
        {"asset cycle",
         {{"assets/Taxi.json", R"({"next": "Limo"})"},
          {"assets/Limo.json", R"({"next": "Taxi"})"},
          {"scenes/Level1.json", sceneWith(R"({"name": "Cab", "components": [{"type": "Probe", "variant": "Taxi"}]})")}},
         "content/assets/Limo.json: asset cycle: Taxi -> Limo -> Taxi"},
        {"unknown layer name", {{"scenes/Level1.json", sceneWith(R"({"name": "Van", "layer": "Carr"})")}},
         "content/scenes/Level1.json: object 'Van', key 'layer': unknown layer 'Carr' (known: Car, Default, Road)"},
        {"layer number out of range", {{"scenes/Level1.json", sceneWith(R"({"name": "Van", "layer": 32})")}},
         "content/scenes/Level1.json: object 'Van', key 'layer': layer 32 is outside 0..31"},
        {"unknown layer in a mask",
         {{"scenes/Level1.json", sceneWith(R"({"name": "Eye", "components": [{"type": "Probe", "mask": ["Car", "Cars"]}]})")}},
         "content/scenes/Level1.json: object 'Eye', component 'Probe', field 'mask': unknown layer \"Cars\""},
        {"template cycle through two files",
         {{"templates/A.json", R"({"name": "A", "children": [{"name": "B1", "template": "B"}]})"},
          {"templates/B.json", R"({"name": "B", "children": [{"name": "A1", "template": "A"}]})"},
          {"scenes/Level1.json", sceneWith(R"({"name": "Thing", "template": "A"})")}},
         "content/templates/B.json: object 'B/A1', key 'template': template cycle: A -> B -> A"},
        {"template that is an instance of itself",
         {{"templates/T.json", R"({"name": "T", "template": "T"})"},
          {"scenes/Level1.json", sceneWith(R"({"name": "Thing", "template": "T"})")}},
         "content/templates/T.json: object 'T', key 'template': template cycle: T -> T"},
        {"unknown object key", {{"scenes/Level1.json", sceneWith(R"({"name": "Van", "postion": [0, 0, 0]})")}},
         "content/scenes/Level1.json: object 'Van', key 'postion': unknown key (known: active, children, components, "
         "layer, name, position, rotation, scale, tag, template)"},
        {"object without a name", {{"scenes/Level1.json", sceneWith(R"({"tag": "Player"})")}},
         "content/scenes/Level1.json: object 'objects[0]': missing \"name\""},
        {"child without a name",
         {{"scenes/Level1.json", sceneWith(R"({"name": "Van", "children": [{"name": "Body"}, {"name": 3}]})")}},
         "content/scenes/Level1.json: object 'Van/children[1]', key 'name': expected a string"},
        {"name with a slash", {{"scenes/Level1.json", sceneWith(R"({"name": "Van/Body"})")}},
         "content/scenes/Level1.json: object 'objects[0]', key 'name': 'Van/Body' is not a usable name (empty, \".\" "
         "or containing '/')"},
        {"bad position", {{"scenes/Level1.json", sceneWith(R"({"name": "Van", "position": [0, "up", 0]})")}},
         "content/scenes/Level1.json: object 'Van', key 'position': expected [x, y, z]"},
        {"component without a type",
         {{"scenes/Level1.json", sceneWith(R"({"name": "Van", "components": [{"speed": 3}]})")}},
         "content/scenes/Level1.json: object 'Van', component 'components[0]': missing \"type\""},
        {"bad field inside a template the scene uses",
         {{"templates/Car.json",
           R"({"name": "Car", "children": [{"name": "Body", "components": [{"type": "Probe", "speed": "fast"}]}]})"}},
         "content/templates/Car.json: object 'Car/Body', component 'Probe', field 'speed': expected a number"},
        {"template path that leaves the template",
         {{"templates/Car.json",
           R"({"name": "Car", "children": [{"name": "FL", "components": [{"type": "Wheel", "dust": "Van/Body"}]}]})"}},
         "content/templates/Car.json: object 'Car/FL', component 'Wheel', field 'dust': no object at path 'Van/Body'"},
        {"command the type does not have",
         {{"scenes/Level1.json",
           sceneWith(R"({"name": "Button", "components": [{"type": "Linker", "onPress": "Marker:Probe.Jump"}]})")}},
         "content/scenes/Level1.json: object 'Button', component 'Linker', field 'onPress': 'Probe' has no command "
         "'Jump'"},
        {"command on an object without that component",
         {{"scenes/Level1.json",
           sceneWith(R"({"name": "Button", "components": [{"type": "Linker", "onPress": "Button:Probe.Bump"}]})")}},
         "content/scenes/Level1.json: object 'Button', component 'Linker', field 'onPress': the object at 'Button' has "
         "no component 'Probe'"},
        {"scene of the build list missing", {{"build.json", R"({"scenes": ["Level1", "Level3"], "layers": {"Car": 8, "Road": 9}})"}},
         "no scene 'Level3' (content/scenes/Level3.json cannot be opened)", false},
    };
    return cases;
}

// The parameter is a row index, not the row itself. The same fixture also serves the plain TEST_F
// below, which must not call GetParam because it has no parameter.
class BadFilesTest : public ContentTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(BadFilesTest, GivesOneMessageNamingFileObjectAndField) {
    const BadCase& c = badCases()[GetParam()];
    SCOPED_TRACE(c.what);
    // The working game goes in first and the row's files are written over it, so the row's fault
    // is the only one. In the other order the copy could undo it.
    files.copyTestData();
    for (const auto& [path, text] : c.files) files.write(path, text);
    // Opening must succeed for every row, even the one whose build list names a missing scene:
    // scenes, templates and assets are looked into later, by the check or the build.
    ASSERT_TRUE(library->open(files.dir()));

    ContentResult check = library->checkAll();
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(files.shown(check.message), c.expected);
    // Nothing has been built yet, so any object or event here would mean that the check made
    // objects in order to validate them.
    EXPECT_EQ(engine->objectCount(), 0u);
    EXPECT_TRUE(events().empty());

    if (c.buildFails) {
        // Building after a failed check must find the fault by itself and word it in the same way.
        ContentResult build = library->buildScene("Level1");
        EXPECT_FALSE(build.ok);
        EXPECT_EQ(files.shown(build.message), c.expected);
        // A failed build leaves nothing half made, even when valid objects come before the fault,
        // as Van's body does in the row with the unnamed child.
        EXPECT_EQ(engine->objectCount(), 0u);
        EXPECT_TRUE(events().empty());
    }
}

// The range stops before its upper bound, so it covers exactly the table's rows, and a new row
// becomes a test without any change here.
INSTANTIATE_TEST_SUITE_P(Table, BadFilesTest, ::testing::Range<size_t>(0, badCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and requires them to be unique. "malformed JSON" becomes
                             // malformed_JSON, so two labels that differ only in punctuation would
                             // clash.
                             std::string name = badCases()[info.param].what;
                             // The cast below matters because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Only build.json is written here: opening fails on that file before any scene is needed, so the
// made-up scene "A" never has to exist.
TEST_F(BadFilesTest, ABadBuildListFailsToOpen) {
    struct Case {
        std::string text, expected;
    };
    // The first row's column 23 is the closing brace after the stray comma. The others are valid
    // JSON with wrong contents: an empty, missing or repeating scene list, a name that is really a
    // path, a layer number above 31 and an unknown key.
    const std::vector<Case> cases = {
        {"{\"scenes\": [\"Level1\"],}", "content/build.json: line 1, column 23: syntax error while parsing object key - "
                                        "unexpected '}'; expected string literal"},
        {R"({"scenes": []})", "content/build.json: key 'scenes': expected a list of scene names, the start scene first"},
        {R"({"layers": {}})", "content/build.json: missing \"scenes\" (the build list, start scene first)"},
        {R"({"scenes": ["A", "A"]})", "content/build.json: key 'scenes': scene 'A' is listed twice"},
        {R"({"scenes": ["../A"]})", "content/build.json: key 'scenes': \"../A\" is not a scene name"},
        {R"({"scenes": ["A"], "layers": {"Car": 40}})", "content/build.json: key 'layers': layer 'Car' must be a number 0..31"},
        {R"({"scenes": ["A"], "levels": 3})", "content/build.json: key 'levels': unknown key (known: layers, scenes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        files.write("build.json", c.text);
        // The same library is reopened for each row, so a message left over from the previous row
        // would show up as a mismatch.
        ContentResult r = library->open(files.dir());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(files.shown(r.message), c.expected);
        // After a failed open the check repeats the reason for that failure, so a caller that
        // ignored the result of open still learns what is wrong.
        EXPECT_EQ(files.shown(library->checkAll().message), c.expected);
    }
    // The last row's file is still there and has to go, so that a missing build list is tested and
    // not a faulty one.
    files.remove("build.json");
    EXPECT_EQ(files.shown(library->open(files.dir()).message), "content/build.json cannot be opened");
}

}  // namespace
}  // namespace contenttest
