// The field form: a behaviour's declarations are its field list (order, options, commands and the
// components it requires), what the registry refuses when types are registered, and what the launch
// check and every build refuse: values out of range, required fields left unset, and a component
// whose own object lacks a component it requires.
#include <mutex>

#include "ContentFixture.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Registry.h"

namespace contenttest {
namespace {

// The default of 50 lies inside the range, so the type registers without Required{}, and content
// may leave the tank as a bare {"type": "Tank"}.
class Tank : public Behaviour {
public:
    TT_COMPONENT(Tank);
    TT_FIELD(float, fuel, Range{0, 100}) = 50;  // litres
};

// Carries each field option at least once. The order of the declarations matters:
// TheListFollowsTheDeclarations compares the registered names in exactly this order, so a field
// added or moved here must be changed there too.
class Pump : public Behaviour {
public:
    TT_COMPONENT(Pump);
    TT_REQUIRES(Tank);
    TT_FIELD(int, nozzles, Range{1, 8}) = 2;
    // On a vector the range holds for each component by itself: [-10, 10, 0] passes, while [0, 0,
    // 1e7] is refused with the message naming z.
    TT_FIELD(Vec3, spot, Range{-10, 10}){0, 0, 0};
    // On a list the range bounds the number of entries, not their values: [5, 6] loads although
    // both numbers are above 3, and [1, 2, 3, 4] is refused for having four entries.
    TT_FIELD(std::vector<int>, queue, Range{0, 3});
    TT_FIELD(TemplateRef, refill, Required{});
    TT_FIELD(Ref<GameObject>, attendant, Required{});
    // The default 0 is outside 1 to 5 and is accepted because of Required{}; without that mark,
    // registering the type would be refused, as it is for BadDefault.
    TT_FIELD(float, price, Required{}, Range{1, 5}) = 0;  // no sane default: content must give one
    // Hidden{} sets a flag on the field's entry. The field stays in the list, and content can
    // still set it, as the Station scene does.
    TT_FIELD(Ref<Tank>, tank, Hidden{});

    void Reset() { nozzles = 2; }
    TT_COMMAND(Reset);

    // Lets a test read the private field after a load, to show that content reaches it.
    int secretValue() const { return secret; }

private:
    TT_FIELD(int, secret) = 3;  // a private declaration joins the list too
};

/// A class that has both forms and names one field in both.
class Twice : public Behaviour {
public:
    // The macro's list and describe() both feed one registration, so 'laps' arrives twice and
    // add() throws. The type must stay out of registerFormTypes() for that reason.
    TT_COMPONENT(Twice);
    TT_FIELD(int, laps) = 1;
    static void describe(Fields<Twice>& f) { f.field("laps", &Twice::laps); }
};

// The default 0 is below the range's lower end of 1 and the field is not Required{}, so
// registration is refused.
class BadDefault : public Behaviour {
public:
    TT_COMPONENT(BadDefault);
    TT_FIELD(int, lanes, Range{1, 4}) = 0;
};

// Required{} excuses a default outside the range, so what gets this type refused is the order of
// the ends, 4 before 1, and not the default 0.
class SwappedRange : public Behaviour {
public:
    TT_COMPONENT(SwappedRange);
    TT_FIELD(int, lanes, Range{4, 1}, Required{}) = 0;
};

/// A plain struct whose list holds its own kind (a tree of parts), in a component's field.
struct Branch {
    int leaves = 0;
    // A vector may be declared with its own enclosing struct as element type while that struct is
    // still incomplete; a plain Branch member here would not compile.
    std::vector<Branch> twigs;
    static void describe(Fields<Branch>& f) {
        // The two ranges mean different things: leaves is a number from 0 to 100, twigs a list of
        // up to four entries. Both apply again at every depth of the tree.
        f.field("leaves", &Branch::leaves, Range{0, 100}).field("twigs", &Branch::twigs, Range{0, 4});
    }
};
class Tree : public Behaviour {
public:
    TT_COMPONENT(Tree);
    TT_FIELD(Branch, trunk);
};

// The global registry outlives each test's engine, and adding a type twice throws, so the three
// types are added once per process however many tests run. The types that are meant to be refused
// go into local registries instead.
void registerFormTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        Registry::global().add<Tank>();
        Registry::global().add<Pump>();
        Registry::global().add<Tree>();
    });
}

class FieldFormTest : public ContentTest {
protected:
    void SetUp() override {
        // The base class makes the engine and the library first; the form's types are then
        // registered before a test opens content that names them.
        ContentTest::SetUp();
        registerFormTypes();
    }
};

TEST_F(FieldFormTest, TheListFollowsTheDeclarations) {
    const TypeInfo* info = Registry::global().find("Pump");
    ASSERT_NE(info, nullptr) << "registered under its TT_COMPONENT name";
    EXPECT_EQ(info->type, std::type_index(typeid(Pump)));
    std::vector<std::string> names;
    for (const FieldInfo& f : info->fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"nozzles", "spot", "queue", "refill", "attendant", "price", "tank",
                                               "secret"}));

    EXPECT_TRUE(info->findField("tank")->hidden);
    EXPECT_FALSE(info->findField("nozzles")->hidden);
    EXPECT_TRUE(info->findField("refill")->required);
    EXPECT_TRUE(info->findField("price")->required);
    EXPECT_FALSE(info->findField("nozzles")->required);
    ASSERT_TRUE(info->findField("nozzles")->range.has_value());
    EXPECT_EQ(info->findField("nozzles")->range->max, 8);
    EXPECT_FALSE(info->findField("refill")->range.has_value());

    ASSERT_NE(info->findCommand("Reset"), nullptr);
    ASSERT_EQ(info->requirements.size(), 1u);
    EXPECT_EQ(*info->requirements[0].type, typeid(Tank));
}

TEST_F(FieldFormTest, RegisteringTwiceIsRefusedAndLeavesTheFirstRegistrationAsItWas) {
    // A local registry keeps the refused attempts away from the global one that the other tests
    // share.
    Registry r;
    r.add<Pump>();
    // Made before the refused attempts, so that its typeName() can show afterwards that the first
    // registration is still intact.
    std::unique_ptr<Component> live = r.create("Pump");
    const TypeInfo* first = r.find("Pump");

    EXPECT_THROW(r.add<Pump>(), RegistryError);
    EXPECT_THROW(r.add<Pump>("Pump2"), RegistryError) << "the same type under another name";
    EXPECT_THROW(r.add<Tank>("Pump"), RegistryError) << "another type under a taken name";
    // EXPECT_THROW above has already shown that this call throws; it is repeated here to read the
    // message.
    try {
        r.add<Pump>();
    } catch (const RegistryError& e) {
        EXPECT_STREQ(e.what(), "component type 'Pump' is registered already (as 'Pump')");
    }
    // Live components keep pointing into the first registration.
    EXPECT_EQ(r.find("Pump"), first);
    // Lookup by C++ type must lead to the same entry as lookup by name, and neither may have been
    // replaced by a refused add.
    EXPECT_EQ(r.find(typeid(Pump)), first);
    EXPECT_EQ(live->typeName(), "Pump");
    EXPECT_EQ(r.find("Pump2"), nullptr);
}

TEST_F(FieldFormTest, MistakesInAFieldListAreRefusedWhenTheTypeIsRegistered) {
    struct Case {
        const char* what;
        // Held as a function so that the add runs inside the try block of the loop, not while the
        // table is being built.
        std::function<void(Registry&)> add;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a field named twice", [](Registry& r) { r.add<Twice>(); },
         "component type 'Twice' declares the field 'laps' twice"},
        {"a default outside its own range", [](Registry& r) { r.add<BadDefault>(); },
         "component type 'BadDefault', field 'lanes': the default 0 is out of range (1 to 4); give a default in "
         "range, or mark the field Required{}"},
        {"a range with its ends swapped", [](Registry& r) { r.add<SwappedRange>(); },
         "component type 'SwappedRange', field 'lanes': the range's ends are swapped"},
    };
    for (const Case& c : cases) {
        // A fresh registry for each case, so the check for empty names() speaks of that case's
        // type alone.
        Registry r;
        try {
            c.add(r);
            // Reached when add() returns normally, which means the mistake was accepted.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const RegistryError& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
        EXPECT_TRUE(r.names().empty()) << c.what << ": nothing of a refused type is kept";
    }
}

TEST_F(FieldFormTest, DeclaredFieldsLoadFromContent) {
    files.copyTestData();
    // "tank" names the object Station, which carries the Pump itself, and resolves to the Tank on
    // that object. Bob is a separate root, named by "attendant".
    files.write("scenes/Station.json", R"({"objects": [{"name": "Bob"}, {"name": "Station", "components": [
        {"type": "Tank", "fuel": 80},
        {"type": "Pump", "nozzles": 4, "spot": [1, 2, 3], "queue": [5, 6], "refill": "Crate", "attendant": "Bob",
         "price": 2.5, "secret": 9, "tank": "Station"}]}]})");
    ASSERT_TRUE(library->open(files.dir()));
    ContentResult r = library->buildScene("Station");
    ASSERT_TRUE(r) << r.message;
    Pump* pump = root("Station")->getComponent<Pump>();
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->nozzles, 4);
    EXPECT_EQ(pump->spot, Vec3(1, 2, 3));
    EXPECT_EQ(pump->queue, (std::vector<int>{5, 6}));
    EXPECT_EQ(pump->refill.name(), "Crate");
    EXPECT_EQ(pump->attendant.get(), root("Bob"));
    EXPECT_EQ(pump->price, 2.5f);
    EXPECT_EQ(pump->secretValue(), 9);
    EXPECT_EQ(pump->tank->fuel, 80);
}

TEST_F(FieldFormTest, AStructThatListsItsOwnKindLoadsWithItsRanges) {
    files.copyTestData();
    files.write("scenes/Grove.json", R"({"objects": [{"name": "Oak", "components": [{"type": "Tree", "trunk":
        {"leaves": 1, "twigs": [{"leaves": 2}, {"leaves": 3, "twigs": [{"leaves": 4}]}]}}]}]})");
    // The outer two levels leave out "leaves" and keep the default 0; the innermost gives 101, one
    // above the limit, so the message has to spell the whole path down to it.
    files.write("scenes/Bare.json", R"({"objects": [{"name": "Oak", "components": [{"type": "Tree", "trunk":
        {"twigs": [{"twigs": [{"leaves": 101}]}]}}]}]})");
    ASSERT_TRUE(library->open(files.dir()));
    ContentResult r = library->buildScene("Grove");
    ASSERT_TRUE(r) << r.message;
    const Branch& trunk = root("Oak")->getComponent<Tree>()->trunk;
    ASSERT_EQ(trunk.twigs.size(), 2u);
    ASSERT_EQ(trunk.twigs[1].twigs.size(), 1u);
    EXPECT_EQ(trunk.twigs[1].twigs[0].leaves, 4);
    // Bare is checked and not built, so the objects of Grove are still the ones in the engine.
    EXPECT_EQ(files.shown(library->checkScene("Bare").message),
              "content/scenes/Bare.json: object 'Oak', component 'Tree', field 'trunk.twigs[0].twigs[0].leaves': 101 "
              "is out of range (0 to 100)");
}

// Each case changes one thing in a station that passes; the launch check and a build of the scene
// give the same message, and the build leaves nothing behind.
struct ContentCase {
    // Also becomes the test's name once its other characters are turned into underscores, so two
    // cases must not end up with the same words.
    const char* what;
    const char* pump;   // the Pump's keys besides "type"
    const char* tank;   // the Tank component, or "" for none
    // The text starts right after "component " in the expected message, so it must begin with the
    // quoted component name.
    const char* fault;  // "" when the station passes
};

// Test names show the case's words, never its pointers' bytes.
void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.what; }

class FieldContentTest : public FieldFormTest, public ::testing::WithParamInterface<ContentCase> {};

// The smallest set of keys that passes: the three Required{} fields and nothing else. It has no
// braces because the test pastes it into the Pump's object.
constexpr const char* kGoodPump = R"("refill": "Crate", "attendant": "Bob", "price": 2)";
constexpr const char* kTank = R"({"type": "Tank"})";

TEST_P(FieldContentTest, CheckAndBuildAgree) {
    const ContentCase& c = GetParam();
    files.copyTestData();
    // With Station as the single scene in the build list, checkAll() cannot stop at a fault in
    // another scene before reaching this one.
    files.write("build.json", R"({"scenes": ["Station"]})");
    // An empty string has '\0' as its first character, so its comma is left out and the JSON stays
    // valid. With no tank and kGoodPump the result is {"type": "Pump", "refill": "Crate", ...},
    // without a leading comma.
    std::string components = std::string(c.tank) + (c.tank[0] ? ", " : "") + R"({"type": "Pump")" +
                             (c.pump[0] ? ", " : "") + c.pump + "}";
    files.write("scenes/Station.json",
                R"({"objects": [{"name": "Bob"}, {"name": "Station", "components": [)" + components + "]}]}");
    ASSERT_TRUE(library->open(files.dir()));

    // The check runs before the build, on the same opened folder, so both judge the same files.
    ContentResult checked = library->checkAll();
    ContentResult built = library->buildScene("Station");
    if (!c.fault[0]) {
        EXPECT_TRUE(checked) << checked.message;
        EXPECT_TRUE(built) << built.message;
        return;
    }
    const std::string expected = std::string("content/scenes/Station.json: object 'Station', component ") + c.fault;
    EXPECT_FALSE(checked.ok);
    EXPECT_EQ(files.shown(checked.message), expected);
    EXPECT_EQ(files.shown(built.message), expected);
    EXPECT_EQ(engine->objectCount(), 0u) << "a refused build leaves no object";
}

// Both ends of a range belong to it: price 5, nozzles 1, spot values of -10 and 10, and a queue of
// three all pass. A required field counts as unset when it is left out, null, or an empty template
// name.
INSTANTIATE_TEST_SUITE_P(
    Station, FieldContentTest,
    ::testing::Values(
        ContentCase{"every value in range", kGoodPump, kTank, ""},
        ContentCase{"both ends of a range", R"("refill": "Crate", "attendant": "Bob", "price": 5, "nozzles": 1,
                    "spot": [-10, 10, 0], "queue": [1, 2, 3])", kTank, ""},
        ContentCase{"a count above its range", R"("refill": "Crate", "attendant": "Bob", "price": 2, "nozzles": 9)",
                    kTank, "'Pump', field 'nozzles': 9 is out of range (1 to 8)"},
        ContentCase{"a count below its range", R"("refill": "Crate", "attendant": "Bob", "price": 2, "nozzles": 0)",
                    kTank, "'Pump', field 'nozzles': 0 is out of range (1 to 8)"},
        ContentCase{"a vector component out of range",
                    R"("refill": "Crate", "attendant": "Bob", "price": 2, "spot": [0, 0, 1e7])", kTank,
                    "'Pump', field 'spot': z: 1e+07 is out of range (-10 to 10)"},
        ContentCase{"a list too long", R"("refill": "Crate", "attendant": "Bob", "price": 2, "queue": [1, 2, 3, 4])",
                    kTank, "'Pump', field 'queue': a list of 4 is out of range (0 to 3 entries)"},
        ContentCase{"a tiny number", R"("refill": "Crate", "attendant": "Bob", "price": 1e-30)", kTank,
                    "'Pump', field 'price': 1e-30 is out of range (1 to 5)"},
        ContentCase{"a required template left out", R"("attendant": "Bob", "price": 2)", kTank,
                    "'Pump', field 'refill': must be set (a template name)"},
        ContentCase{"a required template named \"\"", R"("refill": "", "attendant": "Bob", "price": 2)", kTank,
                    "'Pump', field 'refill': must be set (a template name)"},
        ContentCase{"a required reference null", R"("refill": "Crate", "attendant": null, "price": 2)", kTank,
                    "'Pump', field 'attendant': must be set (a path to an object in this file)"},
        ContentCase{"a required number left out", R"("refill": "Crate", "attendant": "Bob")", kTank,
                    "'Pump', field 'price': must be set (a number)"},
        ContentCase{"a required component missing", kGoodPump, "", "'Pump': needs a 'Tank' on its own object"}),
    [](const ::testing::TestParamInfo<ContentCase>& info) {
        // Test names may hold letters, digits and underscores, so "a list too long" becomes
        // a_list_too_long.
        std::string name;
        // isalnum is undefined for negative values, and a plain char can be negative, hence the
        // cast to unsigned char.
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(FieldFormTest, ARequiredComponentMayComeFromTheTemplateOrTheInstance) {
    files.copyTestData();
    files.write("build.json", R"({"scenes": ["Yard"]})");
    files.write("templates/Depot.json", R"({"name": "Depot", "components": [{"type": "Tank"}]})");
    // The instance adds the pump to the template's tank: one object carries both.
    files.write("scenes/Yard.json", R"({"objects": [{"name": "Bob"}, {"name": "Depot", "template": "Depot",
        "components": [{"type": "Pump", "refill": "Crate", "attendant": "Bob", "price": 2}]}]})");
    ASSERT_TRUE(library->open(files.dir()));
    ContentResult r = library->checkAll();
    EXPECT_TRUE(r) << r.message;

    // A template checked on its own (as instantiate builds it) must carry what it requires itself.
    files.write("templates/PumpOnly.json", R"({"name": "PumpOnly", "children": [{"name": "Bob"}], "components": [
        {"type": "Pump", "refill": "Crate", "attendant": "Bob", "price": 2}]})");
    ASSERT_TRUE(library->open(files.dir()));
    // The child Bob satisfies "attendant" and the other required fields are set, which leaves the
    // missing Tank as the one fault to report.
    EXPECT_EQ(files.shown(library->checkTemplate("PumpOnly").message),
              "content/templates/PumpOnly.json: object 'PumpOnly', component 'Pump': needs a 'Tank' on its own object");
    // A refused template gives a null pointer and not an exception, and the count below shows that
    // no half-built object remains.
    EXPECT_EQ(instantiate(TemplateRef("PumpOnly")), nullptr);
    EXPECT_EQ(engine->objectCount(), 0u);
}

}  // namespace
}  // namespace contenttest
