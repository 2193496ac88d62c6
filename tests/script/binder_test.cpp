/*
 * Checks how described C++ types behave in Lua. The fixture registers the types below in the
 * module Loot.Boxes and puts one shared Chest into the global "chest"; scripts assert on their
 * side, and the test then reads the same object in C++ to see that writes arrived. LuaError hands
 * back the text of a script that is meant to fail. The static counters belong to the process and
 * not to a test, so a test that expects an exact count relies on where the counter stood before.
 */
#include <map>

#include "engine/core/scope_exit.h"
#include "engine/reflect/event.h"
#include "engine/reflect/registry.h"
#include "script/interface_reference.h"
#include "script/raw_address.h"
#include "support/script/lua_fixture.h"

namespace noxa {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The values have gaps and do not start at 0, so a script that got a position in place of the
// value would be noticed.
enum class Metal { Iron = 2, Gold = 5 };
void Describe(TypeBuilder<Metal>& type) {
    type.Name("Chest.Metal").Constant("Iron", Metal::Iron).Constant("Gold", Metal::Gold);
}

// Base of Chest. Its instance field, its static field and functions that scripts add to it must
// all be reachable through the derived type.
struct Container {
    static void Describe(TypeBuilder<Container>& type) {
        type.Name("Container")
            .Field("capacity", &Container::capacity, Scripted)
            .StaticField("opened", &opened, Scripted);
    }

    static inline int opened = 0;
    int capacity = 3;
};

// Has no description and is not registered, so a script can only carry it from Chest.Key to
// Chest.Unlock and not look inside.
struct Opaque {
    std::string secret;
};

struct Chest : Container {
    // Defaults belongs to the method named just before it and fills the last parameters: Weigh(2)
    // becomes 2 * 3 + 1 = 7. Put is given three times, which makes three overloads. The field
    // serial is bound twice, once as read-only for scripts and once as "hidden", which is merely
    // stored and which scripts must not see. The indexer shifts capacity by the slot: writing 12
    // to slot 2 makes it 10, and slot 1 then reads 11.
    static void Describe(TypeBuilder<Chest>& type) {
        type.Name("Chest")
            .Constructor<>()
            .Constant("Limit", 9)
            .Field("id", &Chest::id, Scripted)
            .Field("mask", &Chest::mask, Scripted)
            .Field("metal", &Chest::metal, Scripted)
            .Field("weights", &Chest::weights, Scripted)
            .Field("corners", &Chest::corners, Scripted)
            .Field("labels", &Chest::labels, Scripted)
            .Field("anything", &Chest::anything, Scripted)
            .Field("onOpen", &Chest::onOpen, Scripted)
            .Field("serial", &Chest::serial, Scripted | ReadOnly)
            .Field("hidden", &Chest::serial, Stored)
            .Method(
                "Put", [](Chest&, float, int count) { return Format("number x{0}", count); }, Scripted)
            .Defaults(1)
            .Method(
                "Put", [](Chest&, const std::string&) { return std::string("text"); }, Scripted)
            .Method(
                "Put", [](Chest&, Vector3) { return std::string("vector"); }, Scripted)
            .Method(
                "Grow", [](Chest& self, int by) { self.capacity += by; }, Scripted)
            .Method(
                "Weigh", [](Chest&, float each, int count, int extra) { return each * count + extra; }, Scripted)
            .Defaults(3, 1)
            .Method(
                "Shrink", [](Chest& self, int by) { self.capacity -= by; }, Scripted)
            .Method(
                "Split", [](Chest&) { return std::tuple(true, 2, std::string("three")); }, Scripted)
            .Method(
                "ToString", [](Chest& self) { return Format("chest of {0}", self.capacity); }, Scripted)
            .Indexer([](Chest& self, int slot) { return self.capacity + slot; },
                     [](Chest& self, int slot, int value) { self.capacity = value - slot; })
            .Static(
                "Count", [](Varargs all) { return static_cast<int>(all.size()); }, Scripted)
            .Static(
                "Reversed", [](ByteSpan bytes) { return std::string(bytes.rbegin(), bytes.rend()); }, Scripted)
            .Static(
                "Key", [] { return std::make_shared<Opaque>(Opaque{"key"}); }, Scripted)
            .Static(
                "Unlock", [](const Opaque& key) { return key.secret; }, Scripted)
            .Static("Run", &Chest::Run, Scripted);
    }

    // Calls back into Lua from C++, so that tests can nest the two. The guard counts when the
    // frame is left, whether by return or by an error passing through.
    static Value Run(const Function& function) {
        const ScopeExit count([] { ++unwound; });
        return function();
    }

    static inline int unwound = 0;
    int64_t id = 0;
    uint64_t mask = 0;
    int serial = 7;
    Metal metal = Metal::Iron;
    std::vector<float> weights{1, 2};
    std::array<int, 2> corners{};
    std::map<std::string, std::string> labels;
    Value anything;
    Event<int> onOpen;
};

/// A small plain value, which scripts get as a copy in a box of its own.
struct Dial {
    static void Describe(TypeBuilder<Dial>& type) {
        type.Name("Dial")
            .ByValue()
            .Constructor<>()
            .Field("turns", &Dial::turns, Scripted)
            .Method(
                "Turned", [](const Dial& self, float by) { return self.turns + by; }, Scripted);
    }

    float turns = 0;
};

/// As large as a plain value held in place may be.
struct Span8 {
    static void Describe(TypeBuilder<Span8>& type) {
        type.Name("Span8")
            .ByValue()
            .Constructor<>()
            .Field("first", &Span8::first, Scripted)
            .Field("last", &Span8::last, Scripted);
    }

    float first = 0;
    // Fills the middle, so that first and last lie at the two ends of the 32 bytes and a copy cut
    // short would lose last.
    std::array<float, 6> between{};
    float last = 0;
};
// The tests below rely on this exact size; a change to the fields must keep it.
static_assert(sizeof(Span8) == 32);

class BinderTest : public test::LuaTest {
protected:
    BinderTest() {
        // Chest is listed ahead of its base Container, so the order of registration does not
        // matter here.
        TypeRegistry::Get().Add<Metal, Chest, Container, Dial, Span8>("Loot.Boxes");
        SetGlobal("chest", chest);
    }

    // The initialiser runs before the constructor's body, which hands the object to Lua. Holding a
    // reference here keeps the Chest readable from C++ after the script is done or its state
    // closed.
    std::shared_ptr<Chest> chest = std::make_shared<Chest>();
};

// A registered type is reachable both in its module and as a global, whereas Transform is found
// under Engine only. Reading an unknown or hidden member of the Chest gives nil and no error. The
// text of an object comes from its ToString method, that of a class from its full name.
TEST_F(BinderTest, ClassesStandInTheirModulesAndEngineTypesOnlyThere) {
    RunLua(R"(
        assert(Loot.Boxes.Chest == Chest and Chest.Metal.Gold == 5 and Chest.Limit == 9)
        assert(Engine.Transform and Transform == nil)
        assert(chest:GetClassType() == Chest and Chest.GetClassType() == Chest)
        assert(tostring(Chest) == "Loot.Boxes.Chest" and tostring(Chest.New()) == "chest of 3")
        assert(chest.hidden == nil and chest.unknown == nil and Chest.unknown == nil))");
}

TEST_F(BinderTest, StaticsReachTheHostWhileOtherKeysStayTheScripts) {
    RunLua(R"(
        Chest.opened = Chest.opened + 4
        Container.opened = Container.opened + 1
        function Container.Twice(self) return self.capacity * 2 end
        assert(chest:Twice() == 6 and Chest.Twice == Container.Twice))");
    // Both classes write to the one static of Container: 0 + 4 + 1. This needs the counter to be
    // at 0 when the test starts.
    EXPECT_EQ(Container::opened, 5);
    Container::opened = 8;
    EXPECT_EQ(Eval<int>("Chest.opened + chest.opened"), 16);

    // A host method is not found as a Lua function. Once a script assigns its own function under
    // that name, the lookup returns it, and it gets plain arguments without an object in front.
    EXPECT_FALSE(Lua().FindFunction("Chest.Grow"));
    RunLua("function Chest.Grow(by) return by + 1 end");
    EXPECT_EQ(Lua().GetFunction("Chest.Grow")(1), Value(2));
}

// A string of digits picks the string overload and is not converted to a number. Arguments that
// are nil still count, so Count(nil, nil) is 2. Grow returns nothing at all, not a nil. Fractions
// are cut towards zero: capacity is 3 + 1 = 4, and Grow(-2.9) takes off 2, which leaves 2. Strings
// cross with their zero bytes.
TEST_F(BinderTest, CallsChooseOverloadsFillDefaultsAndSpreadResults) {
    RunLua(R"(
        assert(chest:Put(1.5) == "number x1" and chest:Put(1, 4) == "number x4")
        assert(chest:Put("1") == "text" and chest:Put(Engine.Vector3.New(1, 2, 3)) == "vector")
        assert(chest:Weigh(2) == 7 and chest:Weigh(2, 2) == 5 and chest:Weigh(2, 2, 0) == 4)
        assert(Chest.Count() == 0 and Chest.Count(nil, nil) == 2 and Chest.Count(("x"):rep(40):byte(1, -1)) == 40)
        local a, b, c = chest:Split()
        assert(a == true and b == 2 and c == "three" and select("#", chest:Grow(1)) == 0)
        chest:Grow(-2.9)
        assert(chest.capacity == 2)
        assert(Chest.Reversed("a\0b") == "b\0a" and Chest.Unlock(Chest.Key()) == "key")
        chest[2] = 12
        assert(chest[1] == 11)
        chest.metal = Chest.Metal.Gold)");
    // Set by the indexer as 12 - 2.
    EXPECT_EQ(chest->capacity, 10);
    EXPECT_EQ(chest->metal, Metal::Gold);
}

TEST_F(BinderTest, MisuseIsAnErrorWithLineAndTraceback) {
    // Each script is paired with a part of the message it must cause. The messages list all
    // overloads with their defaults and then the types that were given, so a change to Chest's
    // description has to be followed here. Lists count from 0: with two weights, index 2 is
    // already out of range.
    const std::pair<const char*, const char*> cases[] = {
        {"chest:Put({})",
         "invalid arguments to method: Loot.Boxes.Chest.Put (it takes self:Put(number, integer = 1): "
         "string or self:Put(string): string or self:Put(Vector3): string; it was given table)"},
        {"chest:Put('a', 2)", "Chest.Put (it takes self:Put(number, integer = 1): string or self:Put(string): string "
                              "or self:Put(Vector3): string; it was given string, number)"},
        {"chest:Grow({})", "invalid arguments to method: Loot.Boxes.Chest.Grow"},
        {"chest:Weigh('a')",
         "Chest.Weigh (it takes self:Weigh(number, integer = 3, integer = 1): number; it was given "
         "string)"},
        {"chest:Weigh()", "it was given nothing)"},
        {"chest:Grow(1, 2)", "Chest.Grow (it takes self:Grow(integer); it was given number, number)"},
        {"chest:Grow('1')", "invalid arguments to method: Loot.Boxes.Chest.Grow"},
        {"chest:Grow(chest)", "it was given Chest)"},
        {"chest:Grow()", "it was given nothing)"},
        {"chest.Grow(1)", "call it with ':'"},
        {"chest.Grow(io.stdout, 1)", "call it with ':'"},
        {"chest.Grow(Chest.Key(), 1)", "Chest"},
        {"chest.serial = 1", "Chest.serial is read-only"},
        {"Chest.Limit = 1", "Chest.Limit is read-only"},
        {"chest.capacity = {}", "invalid value for Loot.Boxes.Container.capacity"},
        {"Chest.Key().colour = 1", "has no member colour"},
        {"local x = chest.weights[2]", "index 2 is out of range"},
        {"chest.weights[-1] = 0", "index -1 is out of range"},
        {"chest.weights:Insert(3, 0)", "out of range"},
        {"chest.weights.Clear(chest.labels)", "list or map"},
        {"chest.corners:Add(1)", "fixed size"},
        {"chest.labels:Add('a', 'b'); chest.labels:Add('a', 'c')", "already has the key a"},
    };
    for (const auto& [code, message] : cases) {
        // Whatever the mistake, the message must name the chunk and line of the script and carry a
        // traceback, since that is all a script's author gets to see.
        EXPECT_THAT(LuaError(code), AllOf(HasSubstr(message), HasSubstr("\"test\"]:1:"), HasSubstr("stack traceback")))
            << code;
    }
}

// A call remembers the object it last found, which must not outlive that object.
TEST_F(BinderTest, AMethodFollowsItsObjectsThroughCollection) {
    // The loop drops a box, collects it and at once makes other userdata, which may land at the
    // address just freed. A remembered address that was not forgotten would then accept a foreign
    // object as a Chest. The last part alternates between two live objects: 3 + 50 * 1 = 53 and 3
    // + 50 * 2 = 103 show that no call went to the wrong one.
    RunLua(R"(
        local ok, message = pcall(Chest.Shrink, nil, 1)
        assert(not ok and message:find("call it with ':'"), message)
        local grow = chest.Grow
        for i = 1, 200 do
            local box = Chest.New()
            box:Grow(i)
            assert(box.capacity == 3 + i)
            box = nil
            collectgarbage()
            local others = {newproxy(), newproxy(), io.stdout, Chest.Key()}
            for _, other in ipairs(others) do
                local ok, message = pcall(grow, other, 1)
                assert(not ok and message:find(other == others[4] and "expected Chest" or "call it with ':'"), message)
            end
        end
        local other = Chest.New()
        for i = 1, 50 do
            chest:Grow(1)
            other:Grow(2)
        end
        assert(chest.capacity == 53 and other.capacity == 103))");
}

// The box of a small value has a metatable without a finaliser, which must serve it as the other one would.
TEST_F(BinderTest, ASmallValuesBoxServesAlikeWithoutAFinaliser) {
    // The method is taken once from a box that is soon garbage and then used on later ones, so it
    // must not depend on the box it came from. Foreign userdata, other host objects and a Chest
    // are refused, also right after a Dial has been collected.
    RunLua(R"(
        local turned = Dial.New().Turned
        for i = 1, 200 do
            local dial = Dial.New()
            dial.turns = i
            assert(dial:Turned(1) == i + 1 and turned(dial, 2) == i + 2 and tostring(dial):find("Dial"))
            assert(getmetatable(dial) == false)
            dial = nil
            collectgarbage()
            for _, other in ipairs{newproxy(), io.stdout, Chest.Key(), Chest.New()} do
                assert(not pcall(turned, other, 1))
            end
        end)");
}

// A plain value of up to 32 bytes, a navigation hit among them, crosses whole, and one cycle of the collector gives its
// box back: it has no finaliser that would keep it for a second.
TEST_F(BinderTest, PlainValuesUpTo32BytesCrossWholeAndGoInOneCycle) {
    // The count is in kilobytes. The values alone take 4000 * 32 bytes = 125 KB, so boxes that
    // survived the single collection would exceed the limit of 20 by far. One span is kept on
    // purpose and must outlive its neighbours with its content intact.
    RunLua(R"(
        collectgarbage()
        local before = collectgarbage("count")
        local spans = {}
        for i = 1, 4000 do
            local span = Span8.New()
            span.first, span.last = i, -i
            spans[i] = span
        end
        for i = 1, #spans, 97 do
            local copy = spans[i]
            assert(copy.first == i and copy.last == -i)
        end
        kept = spans[4000]
        spans = nil
        collectgarbage()
        assert(collectgarbage("count") - before < 20, collectgarbage("count") - before))");
    EXPECT_EQ(Eval<float>("kept.last"), -4000);
}

// One state lives through the whole test while 200 others are opened and closed beside it. The new
// ones use Grow and Shrink in alternating order, so a state cannot rely on the members having been
// met in the order another state met them.
TEST_F(BinderTest, StatesThatComeAndGoLeaveEachOtherTheirMembers) {
    LuaState lasting;
    const auto kept = std::make_shared<Chest>();
    lasting.SetGlobal("kept", ToValue(kept));
    lasting.DoString("kept:Grow(1)");
    for (int i = 0; i < 200; ++i) {
        // Needed in each round, because the global went away with the state that was closed.
        SetGlobal("chest", chest);
        RunLua(i % 2 ? "chest:Grow(2); chest:Shrink(1)" : "chest:Shrink(1); chest:Grow(2)");
        CloseLua();
        lasting.DoString("kept:Shrink(1); kept:Grow(2)");
    }
    // A round adds 2 - 1 = 1 to either object. The kept one began at 4, after its first Grow.
    EXPECT_EQ(chest->capacity, 3 + 200);
    EXPECT_EQ(kept->capacity, 4 + 200);
}

TEST_F(BinderTest, MethodsBeyondThoseWithFunctionsOfTheirOwnAreCalledAlike) {
    // The states stay open together, so the functions they need for Grow and Shrink add up and
    // cannot be taken over from a closed state.
    std::vector<LuaState> states(520);
    for (LuaState& state : states) {
        state.SetGlobal("chest", ToValue(chest));
        state.DoString(R"(
            chest:Grow(2)
            chest:Shrink(1)
            local ok, message = pcall(chest.Shrink, chest, 1, 2)
            assert(not ok and message:find("invalid arguments to method: Loot.Boxes.Chest.Shrink"), message))");
    }
    // Each state adds 2 - 1 = 1; the call with one argument too many must change nothing.
    EXPECT_EQ(chest->capacity, 3 + 520);
}

TEST_F(BinderTest, ErrorsCrossNestedCallsWithDestructorsRunAndOneTraceback) {
    const std::string error = LuaError(R"(
        function Innermost() error("jammed") end
        Chest.Run(function() Chest.Run(function() Innermost() end) end))");
    EXPECT_THAT(error, AllOf(HasSubstr("jammed"), HasSubstr("Innermost")));
    // The error passes through two host calls, and the first and last place of the heading must be
    // the same, so that no level adds a traceback of its own.
    EXPECT_EQ(error.find("stack traceback"), error.rfind("stack traceback"));
    // Has to be checked before the endless recursion below, which also goes through Run and raises
    // the counter.
    EXPECT_EQ(Chest::unwound, 2);

    EXPECT_THAT(LuaError("local function Again() Chest.Run(Again) end Again()"), HasSubstr("stack overflow"));
    EXPECT_EQ(Eval<int>("coroutine.wrap(function() return Chest.Run(function() return 4 end) + 1 end)()"), 5);
}

TEST_F(BinderTest, ListsAndMapsAreLive) {
    // The weights go from 1 2 to 1 2 0.1, then 7 1 2 0.1, then 7 5 2 0.1, and with index 2 removed
    // to 7 5 0.1. Looking for 0.1 works although the list stores floats, which cannot hold that
    // number exactly. The map walks its keys in the order of std::map, where the capital L of
    // "Lock" comes before "lid".
    RunLua(R"(
        local list = chest.weights
        assert(rawequal(list, chest.weights) and list[0] == 1 and list.Count == 2 and #list == 2)
        list:Add(0.1); list:Insert(0, 7); list[1] = 5; list:RemoveAt(2)
        assert(list:Contains(0.1) and list:Remove(0.1) and not list:Remove(0.1) and list:IndexOf(5) == 1)
        local seen = ""
        for index, weight in list:GetEnumerator() do seen = seen .. index .. "=" .. weight .. " " end
        assert(seen == "0=7 1=5 " and table.concat(list:ToTable(), ",") == "7,5")

        local map = chest.labels
        map.lid = "oak"; map["Lock"] = "brass"; map:Add("gone", "soon")
        assert(map:Remove("gone") and map.Count == 2 and map.lid == "oak" and map.gone == nil)
        assert(select(2, map:TryGetValue("lid")) == "oak" and map.Keys[1] == "lid" and map:ToTable().Lock == "brass")
        local entries = map:GetEnumerator()
        assert(entries:MoveNext() and entries.Current.Key == "Lock" and entries:MoveNext() and not entries:MoveNext())
        chest.corners = {3, 4})");
    EXPECT_THAT(chest->weights, testing::ElementsAre(7, 5));
    EXPECT_EQ(chest->labels.at("Lock"), "brass");
    EXPECT_THAT(chest->corners, testing::ElementsAre(3, 4));
}

TEST_F(BinderTest, AViewKeepsItsObjectAndTheCollectorReleasesBoth) {
    // Gives up the fixture's reference, so that from here on only Lua keeps the Chest alive.
    const std::weak_ptr<Chest> watched = std::exchange(chest, nullptr);
    RunLua("list = chest.weights; chest = nil");
    Lua().CollectGarbage();
    // The script dropped the Chest itself, and the list it still holds must keep the vector's
    // owner alive.
    EXPECT_EQ(Eval<int>("list[1]"), 2);
    RunLua("list = nil");
    Lua().CollectGarbage();
    EXPECT_TRUE(watched.expired());
}

TEST_F(BinderTest, AnyValueComesBackAsItWas) {
    SetGlobal("address", RawAddress{chest.get()});
    // The comparison is by identity, so a copy with equal content would fail. The list starts with
    // false, which must not be mistaken for a missing value, and it cannot contain nil, at which
    // ipairs would stop.
    RunLua(R"(
        assert(type(address) == "userdata")
        for _, value in ipairs{false, 1.5, "a\0", {}, print, coroutine.create(print), io.stdout, address, Chest,
                               Chest.New(), chest.weights, require("cjson").null, Engine.Int64.New("9007199254740993")} do
            chest.anything = value
            collectgarbage()
            assert(rawequal(chest.anything, value), tostring(value))
        end)");
}

TEST_F(BinderTest, SixtyFourBitIntegersLoseNothing) {
    // This is 2^53 + 1 with a minus sign, which a double cannot represent; a detour through a Lua
    // number would change the last digit.
    chest->id = -9007199254740993;
    chest->mask = UINT64_MAX;
    // Equal integers must serve as the same table key even when made separately. Remainders take
    // the sign of the dividend, so the last digit 3 gives -3, and division cuts to a whole number:
    // (2^64 - 1) / 2^32 is 2^32 - 1. Dividing by zero is an error.
    RunLua(R"(
        local Int64 = Engine.Int64
        assert(tostring(chest.id) == "-9007199254740993" and "#" .. chest.mask == "#18446744073709551615")
        assert(({[chest.id] = true})[Int64.New("-9007199254740993")] and chest.id < chest.mask)
        assert(chest.id + 2 == -9007199254740991 and chest.id % 10 == -3 and chest.mask / 2^32 == 2^32 - 1)
        assert(not pcall(function() return chest.id / 0 end))
        chest.mask = chest.mask - 1
        chest.id = 9007199254740995LL)");
    EXPECT_EQ(chest->mask, UINT64_MAX - 1);
    EXPECT_EQ(chest->id, 9007199254740995);
}

TEST_F(BinderTest, EventsTakeAndDropLuaListeners) {
    RunLua("sum = 0; function Add(n) sum = sum + n end; chest.onOpen:AddListener(Add)");
    chest->onOpen.Fire(3);
    RunLua("chest.onOpen:RemoveListener(Add)");
    // The listener has to be recognised when the script passes the same function again; otherwise
    // the sum would be 7.
    chest->onOpen.Fire(4);
    EXPECT_EQ(Eval<int>("sum"), 3);
}

TEST_F(BinderTest, VectorsAreValuesAndEngineObjectsHaveIdentity) {
    SceneObject& lamp = SceneObject::Create("Lamp");
    SetGlobal("lamp", lamp);
    SetGlobal("place", lamp.GetTransform());
    // Reading localPosition yields a copy: setting x on it leaves the object at 0 until the whole
    // vector is assigned back. Engine objects are the opposite, as the same transform reached by
    // another way must hit the same table key.
    RunLua(R"(
        local V = Engine.Vector3
        assert(2 * V.New(1, 2, 3) - V.New(1, 1, 1) == -V.New(-1, -3, -5) and V.New(1, 2, 3) ~= V.New(1, 2, 4))
        local position = place.localPosition
        position.x = 4
        assert(position.x == 4 and place.localPosition.x == 0)
        place.localPosition = position
        assert(({[place] = true})[lamp.transform] and lamp:GetComponent(Engine.Transform) == place)
        place:SetSiblingIndex(0)
        assert(place:GetSiblingIndex() == 0 and lamp.layer == 0))");
    EXPECT_EQ(lamp.GetTransform().LocalPosition().x, 4);

    lamp.DestroyImmediate();
    Step();
    // The script's handles outlast the object. They can still be asked whether it is alive and
    // turned into text, but reading a member or calling a method raises an error.
    RunLua("assert(not Engine.IsAlive(lamp) and Engine.IsAlive(chest) and tostring(lamp):find('destroyed'))");
    EXPECT_THAT(LuaError("return place.localPosition"), HasSubstr("destroyed"));
    EXPECT_THAT(LuaError("lamp:SetActive(true)"), HasSubstr("destroyed"));
    EXPECT_THAT(LuaError("place:SetSiblingIndex(0)"), HasSubstr("destroyed"));
    EXPECT_THAT(LuaError("return lamp.layer"), HasSubstr("destroyed"));
}

// A field or property that holds a number is read without a `Value`: on an object of its class, a base's member and a
// static among them, and on a small value's box. A destroyed object is read the general way (above), with its error.
TEST_F(BinderTest, NumbersAreReadAlikeOnEveryKindOfObject) {
    // These values differ from the defaults 3 and 7, so a read that went to another object would
    // show. The script replaces and collects "other" in each round, which means a read must go by
    // the object at hand.
    chest->capacity = 5;
    chest->serial = 8;
    Container::opened = 2;
    RunLua(R"(
        local dial, other = Dial.New(), Chest.New()
        dial.turns = 1.5
        for i = 1, 3 do
            assert(chest.capacity == 5 and chest.serial == 8 and other.capacity == 3 and Container.opened == 2)
            assert(dial.turns == 1.5 and Span8.New().last == 0 and chest.id == 0)
            other = Chest.New()
            collectgarbage()
        end)");
}

TEST_F(BinderTest, TheReferenceListsWhatScriptsReach) {
    // A member that is only stored must not appear, while default arguments and the read-only mark
    // must.
    EXPECT_THAT(LuaInterfaceReference(TypeRegistry::Get()),
                AllOf(HasSubstr("## Loot.Boxes\n\n### Chest\n\nDerives from `Container`."), HasSubstr("`Gold = 5`"),
                      HasSubstr("`self.weights: List<number>`\n"), HasSubstr(" = 1): string`"),
                      HasSubstr("` (read-only)"), HasSubstr("`Chest.New(): Chest`"), Not(HasSubstr("self.hidden"))));
}

}  // namespace
}  // namespace noxa
