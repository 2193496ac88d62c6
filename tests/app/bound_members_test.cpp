// Calls every scripted member of every registered class with nil, wrong types and destroyed objects. Any error is
// fine; a crash or a hang is not. Each class gets a process of its own, so that a failure names its member and the
// remaining ones are still tried.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>

#include "app/types.h"
#include "engine/reflect/registry.h"
#include "support/script/lua_fixture.h"

namespace noxa {
namespace {

/// Members whose very job is to end the process or to block, as "Class.Member".
const std::set<std::string> kLeftOut = {"Application.ExitImmediately"};

constexpr unsigned kSecondsForAMember = 120;
// Stands in `Progress::member` for a type whose members have all been tried; no real index reaches
// it.
constexpr size_t kAllMembers = SIZE_MAX;
constexpr uid_t kNobody = 65534;

// Runs as the body of a function with varargs. Errors end in pcall, so only the end of the process
// or a hang counts. For 2 arguments each odd value makes 5 calls: one with it in both places, then
// one for each place beside each of the two plain values. `odd.n` and the explicit bounds of
// unpack are needed because nil is among the values, and `#` is unreliable then.
constexpr std::string_view kAbuse = R"(
    local class, name, isMethod, isStatic, counts, live, dead, deadObject, deadComponent = ...
    local odd = {n = 11, nil, false, -1, 1000, "wrong", {}, function() end, Engine.Vector3.New(1, 2, 3), class,
                 deadObject, deadComponent}

    -- Each odd value in all places at once, then in each single place among plain ones.
    local function WithArguments(call)
        for _, count in ipairs(counts:ToTable()) do
            for i = 1, odd.n do
                for place = 0, count > 1 and count or 0 do
                    for _, plain in ipairs(place == 0 and {0} or {0, "wrong"}) do
                        local args = {}
                        for k = 1, count do
                            if place == 0 or place == k then args[k] = odd[i] else args[k] = plain end
                        end
                        pcall(call, unpack(args, 1, count))
                    end
                end
            end
        end
    end

    local function Try(self)
        if isMethod then return WithArguments(function(...) return class[name](self, ...) end) end
        pcall(function() return tostring(self[name]) end)
        WithArguments(function(value) self[name] = value end)
    end

    if isStatic and isMethod then return WithArguments(class[name]) end
    if isStatic then return Try(class) end
    if isMethod then
        for i = 1, odd.n do pcall(class[name], odd[i]) end
    end
    if dead then Try(dead) end
    if live then Try(live) end)";

/// What a child process leaves for its parent.
struct Progress {
    size_t type;
    size_t member;
    // Names what is being tried; empty once the child has come through everything.
    char step[200];
    bool pastLastType;
};

/// Runs in the child, once that has an application.
using TypeSource = std::function<std::vector<const Type*>()>;

/// An instance as a script could get one, or nil for a type that cannot simply be made.
Value MakeInstance(const Type& type) {
    try {
        if (&type == &TypeOf<SceneObject>()) return ToValue(SceneObject::Create("Subject"));
        if (type.Is(TypeOf<Component>())) {
            SceneObject& owner = SceneObject::Create("Subject");
            // A scene object brings its own transform, so that one is taken instead of adding
            // another.
            return &type == &TypeOf<Transform>() ? ToValue(owner.GetTransform()) : ToValue(owner.AddComponent(type));
        }
        const Member* constructor = type.Find("New");
        // Only a New that the type itself declares, and that can be called without arguments,
        // counts; an inherited one belongs to another type.
        const bool constructs = constructor && constructor->owner == &type && constructor->Resolve({});
        return constructs ? constructor->Call({}, {}) : type.New();
    } catch (const std::exception&) {
        return {};
    }
}

// The value is kept while its object is destroyed, so a script gets a reference to something that
// is gone. A component goes by way of its owner. Kinds other than objects give nil, and the script
// then skips that round.
Value MakeDestroyed(const Type& type) {
    if (type.GetKind() != Type::Kind::Object) return {};
    const Value value = MakeInstance(type);
    if (Object* object = value.IsNil() ? nullptr : value.Peek<ObjectRef>()->GetObject()) {
        auto* component = dynamic_cast<Component*>(object);
        (component ? component->Owner() : *object).DestroyImmediate();
    }
    return value;
}

std::vector<int> ArgumentCounts(const Member& member) {
    // Methods are also called with nothing, and properties are written with one value. The set
    // sorts and drops repeats: a method with overloads of 2, 1 and 2 parameters gives 0, 1, 2.
    std::set<int> counts{member.IsMethod() ? 0 : 1};
    for (const Overload& overload : member.overloads) counts.insert(static_cast<int>(overload.parameters.size()));
    return {counts.begin(), counts.end()};
}

/// Relative paths lead into `folder`, and a privileged run gives up the right to write anywhere else.
void Confine(const std::string& folder) {
    if (chdir(folder.c_str()) != 0 || !std::freopen("/dev/null", "w", stdout)) std::abort();
    for (const char* variable : {"TMPDIR", "HOME"}) setenv(variable, folder.c_str(), 1);
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(variable);
    const bool dropped = geteuid() == 0 && seteuid(kNobody) == 0;
    // If the other user cannot write to the folder, the run takes its privilege back, which works
    // because only the effective ID was changed.
    if (dropped && faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0 && seteuid(0) != 0) std::abort();
}

void AbuseMembers(const TypeSource& source, Progress& progress) {
    const auto begin = [&](const std::string& step) {
        std::snprintf(progress.step, sizeof progress.step, "%s", step.c_str());
        // Replaces the pending alarm, so the time counts afresh for each step. Nothing here
        // handles SIGALRM, so it ends the child, and the parent reports a hang.
        alarm(kSecondsForAMember);
    };
    begin("the start");
    // Set before the engine starts: if the start itself fails, the parent stops after one report
    // instead of meeting the same failure for ever.
    progress.pastLastType = true;
    test::TestEngine engine;
    // Each child builds the list anew, so the source must give the same order every time for
    // `progress.type` to mean the same type.
    const std::vector<const Type*> types = source();
    if (progress.type >= types.size()) return;
    progress.pastLastType = false;
    const Type& type = *types[progress.type];
    test::LuaRunner lua;
    const Function abuse = lua.Eval<Function>(Format("function(...) {0} end", kAbuse));

    // The counter lives in the shared memory, so the parent can see which member a dead child had
    // reached.
    for (; progress.member < type.Members().size(); ++progress.member) {
        const Member& member = type.Members()[progress.member];
        const std::string name = type.Name() + "." + member.name;
        if (!member.Has(Scripted) || kLeftOut.contains(name)) continue;
        begin(name);
        // Made anew for each member, so that no member gets an instance that an earlier one has
        // changed.
        const Value dead = member.isStatic ? Value() : MakeDestroyed(type);
        const Value live = member.isStatic ? Value() : MakeInstance(type);
        abuse(type, member.name, member.IsMethod(), member.isStatic, ArgumentCounts(member), live, dead,
              MakeDestroyed(TypeOf<SceneObject>()), MakeDestroyed(TypeOf<Transform>()));
    }
    begin("a frame and the shut-down after the members of " + type.Name());
    // Set before the last frame, so that a crash there or in the shut-down moves the parent on to
    // the next type.
    progress.member = kAllMembers;
    engine.Step();
}

/// Runs the members from `progress.member` on in a child process. Returns how that failed, or the empty text.
std::string RunChild(const TypeSource& source, Progress& progress, const std::string& folder) {
    // Text still buffered at the fork would be in both processes and could be written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        Confine(folder);
        // An exception that gets out ends the child by std::terminate here, instead of unwinding
        // into the test framework's copy in the child.
        [&]() noexcept { AbuseMembers(source, progress); }();
        progress.step[0] = '\0';
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) throw Error("No child process could be run");
    // The step decides, not the exit status, since a member may itself end the process with 0.
    if (progress.step[0] == '\0') return {};
    if (!WIFSIGNALED(status)) return Format("{0} ended the process with {1}", progress.step, WEXITSTATUS(status));
    return Format("{0}: {1}", progress.step, WTERMSIG(status) == SIGALRM ? "hangs" : strsignal(WTERMSIG(status)));
}

std::vector<std::string> Failures(const TypeSource& source) {
    const test::TempFolder folder;
    // Lets the child write here after it has changed its user.
    chmod(folder.Path().c_str(), 0777);
    // Shared, so that what the child writes is still readable after its death; ordinary memory
    // would be a separate copy after the fork.
    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    Progress& progress = *new (shared) Progress{};

    std::vector<std::string> failures;
    while (!progress.pastLastType) {
        if (std::string failure = RunChild(source, progress, folder.Path()); !failure.empty())
            failures.push_back(failure);
        if (progress.member == kAllMembers) {
            ++progress.type;
            progress.member = 0;
        } else {
            // Skips the member that failed; the next child goes on behind it. After the last
            // member, that child only runs the closing frame and marks the type as done.
            ++progress.member;
        }
    }
    munmap(shared, sizeof(Progress));
    return failures;
}

/// The parameter is the share of the classes that a test takes, so that they run side by side.
class BoundMembersTest : public testing::TestWithParam<int> {};
constexpr int kShares = 8;

TEST_P(BoundMembersTest, NoCallCrashesTheProcess) {
    const auto share = [] {
        RegisterAllTypes(TypeRegistry::Get());
        std::vector<const Type*> types;
        int position = 0;
        for (const auto& [name, entry] : TypeRegistry::Get().Entries()) {
            // Enums do not advance the position, so the others are dealt out evenly: share 3 takes
            // positions 3, 11, 19 and so on.
            if (entry.type->GetKind() != Type::Kind::Enum && position++ % kShares == GetParam())
                types.push_back(entry.type);
        }
        return types;
    };
    for (const std::string& failure : Failures(share)) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Share, BoundMembersTest, testing::Range(0, kShares));

// One member for each outcome: Trusts aborts on a null object, as in the call (0, nil); Checks
// takes a reference and is expected to survive; Exits leaves with status 0, which must still count
// as a failure.
struct Fragile {
    static void Describe(TypeBuilder<Fragile>& type) {
        type.Name("Fragile")
            .Method(
                "Trusts", [](Fragile&, int, SceneObject* object) { object ? void() : std::abort(); }, Scripted)
            .Method(
                "Checks", [](Fragile&, SceneObject&) {}, Scripted)
            .Static(
                "Exits", [] { _exit(0); }, Scripted);
    }
};

TEST(BoundMembers, EachFailingMemberIsNamed) {
    EXPECT_THAT(Failures([] { return std::vector{&TypeOf<Fragile>()}; }),
                testing::ElementsAre("Fragile.Trusts: Aborted", "Fragile.Exits ended the process with 0"));
}

}  // namespace
}  // namespace noxa
