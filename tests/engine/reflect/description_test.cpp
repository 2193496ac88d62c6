/*
 * Checks how described types pass between C++ and data, by way of templates, clones, field paths
 * and JSON. Route and its Stop records list their stored fields and callable methods in Describe,
 * and the Descriptions fixture registers Route so that template text can name it. Templates are
 * loaded here as "bus.template", the name that heads the errors reported about them. What a Route
 * has heard shows which overload a call reached and with which arguments.
 */
#include "engine/math/color.h"
#include "engine/reflect/event.h"
#include "engine/reflect/field_path.h"
#include "engine/reflect/registry.h"
#include "engine/scene/template.h"
#include "support/engine_test.h"

namespace noxa::test {
namespace {

using testing::ElementsAre;

struct Stop {
    static void Describe(TypeBuilder<Stop>& type) {
        type.Field("at", &Stop::at, Stored).Field("tint", &Stop::tint, Stored).Field("label", &Stop::label, Stored);
    }
    Ref<Transform> at;
    Color tint = Color::white;
    std::optional<std::string> label;
};

class Route final : public Component {
public:
    static void Describe(TypeBuilder<Route>& type) {
        // Both methods share one name and are told apart by their arguments. Defaults fills the
        // last parameter of the second, so a call with only a word gets a scale of 0.5.
        type.Field("first", &Route::first, Stored)
            .Field("stops", &Route::stops, Stored)
            .Field("space", &Route::space, Stored)
            .Field("arrived", &Route::arrived, Stored)
            .Method(
                "Hear", [](Route& self, int number) { self.heard.push_back(ToText(number)); }, ByName)
            .Method(
                "Hear", [](Route& self, std::string word, float scale) { self.heard.push_back(word + ToText(scale)); },
                ByName)
            .Defaults(0.5f);
    }
    // Starts with other values than a plain Stop, to show that fields left out of a template keep
    // what the component's own initializer gave them.
    Stop first{.tint = Color::black, .label = "start"};
    std::vector<Stop> stops;
    Space space = Space::World;
    Event<int> arrived;
    std::vector<std::string> heard;
};

struct Descriptions : EngineTest {
    Descriptions() { TypeRegistry::Get().Add<Route>(); }
    SceneObject& Load(std::string_view json) { return Template::Load(Json::Parse(json), "bus.template"); }
};

TEST_F(Descriptions, AClonePointsIntoItselfAtEveryDepth) {
    SceneObject& original = Load(R"({"name": "Bus", "children": [{"name": "Door", "position": [1, 2, 3]}],
        "components": [{"type": "Route", "space": "Self", "first": {"at": "#Door"},
            "stops": [{"at": "#Bus/Door", "tint": "#ff0000"}, {}],
            "arrived": [{"target": "#Bus", "method": "Hear"}, {"target": "#Bus:Route", "method": "Hear", "argument": "x"}]}]})");
    Transform& outside = SceneObject::Create().GetTransform();
    // This stop was loaded without a reference; now it points out of the tree that is about to be
    // cloned.
    original.GetComponent<Route>()->stops[1].at = outside;

    Route& route = Instantiate(*original.GetComponent<Route>());
    Transform* door = route.GetTransform().Find("Door");
    EXPECT_EQ(route.Name(), "Bus(Clone)");
    EXPECT_EQ(door->Position(), Vector3(1, 2, 3));
    EXPECT_EQ(route.space, Space::Self);
    // References into the original tree now lead to the matching part of the clone, from a field
    // as well as from a list. The one that points outside is kept.
    EXPECT_TRUE(route.first.at == door && route.stops[0].at == door && route.stops[1].at == &outside);
    EXPECT_EQ(route.first.tint, Color::black);
    EXPECT_EQ(route.stops[0].tint, (Color{1, 0, 0}));

    // The first listener has no argument of its own and passes on the event's 4, which picks the
    // overload for numbers. The second has "x" stored, which picks the one for words.
    route.arrived.Fire(4);
    EXPECT_TRUE(route.Owner().SendMessage("Hear", std::array<Value, 2>{"y", 2}));
    EXPECT_THAT(route.heard, ElementsAre("4", "x0.5", "y2"));
    EXPECT_TRUE(original.GetComponent<Route>()->heard.empty());
}

TEST_F(Descriptions, EveryFaultNamesItsPlaceAndTheRestIsLoaded) {
    const SceneObject& bus = Load(R"({"name": "Bus", "layer": "Nowhere", "components": [{"type": "Tram"},
        {"type": "Route", "speed": 1, "space": "Self", "stops": [{"tint": [1, true]}, {"at": "#Nobody"}]}]})");
    // The list [1, true] fills the channels in order, so the flag is reported as g. The unknown
    // "speed" is reported last, though it stands before the other fields in the text.
    EXPECT_THAT(log.TakeErrors(),
                ElementsAre("bus.template: Bus: layer: there is no layer \"Nowhere\"",
                            "bus.template: Bus: components: There is no type \"Tram\"",
                            "bus.template: Bus: Route.stops[0].tint.g: expected a number, found a flag",
                            "bus.template: Bus: Route.stops[1].at: there is no object \"Nobody\"",
                            "bus.template: Bus: Route: Route has no stored field \"speed\""));
    EXPECT_EQ(bus.GetComponent<Route>()->space, Space::Self);
}

TEST_F(Descriptions, PathsWriteCopiesBackAndViewsDieWithTheirObject) {
    Route& route = SceneObject::Create().AddComponent<Route>();
    // The path runs through records held by value, so the new number has to end up in the route
    // itself and not in a copy taken on the way.
    FieldPath::Resolve(TypeOf<Route>(), "first.tint.g")->Set(ToValue(route), 0.25);
    FieldPath::Resolve(TypeOf<Route>(), "transform.localPosition.y")->Set(ToValue(route), 3);
    EXPECT_EQ(route.first.tint.g, 0.25f);
    EXPECT_EQ(route.GetTransform().Position().y, 3);
    EXPECT_FALSE(FieldPath::Resolve(TypeOf<Route>(), "first.nothing"));

    // Refers to the route's list without keeping it alive; once the route is gone, reading it
    // throws.
    const Value stops = TypeOf<Route>().Find("stops")->Get(ToValue(route));
    route.DestroyImmediate();
    Step();
    EXPECT_THROW(FromValue<std::vector<Stop>>(stops), Error);
}

TEST_F(Descriptions, RecordsCrossAsJson) {
    // An unknown key is passed over here, whereas a template reports it. Channels that are not
    // given keep the 1 of the default white.
    const Stop stop = FromJson<Stop>(Json::Parse(R"({"unknown": 1, "tint": {"g": 0.1}})"));
    EXPECT_EQ(ToJson(ToValue(stop)).Dump(), R"({"at":null,"tint":{"r":1.0,"g":0.1,"b":1.0,"a":1.0},"label":""})");
    EXPECT_THROW(FromJson<Stop>(Json::Parse("[]")), Error);
}

}  // namespace
}  // namespace noxa::test
