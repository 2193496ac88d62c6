/*
 * Drives the funnel reporter, the chat bridge and the Lua profiler through the running framework
 * and checks what comes out at the far end: posted bodies, script globals, files and log lines.
 * Work is spread over frames, so a test sets up server answers, settings or script callbacks,
 * starts the action, steps, and then compares. In the chat tests control passes from C++ settings
 * to Lua calls and back through ChatIMManager callbacks. The profiler tests look at the rewritten
 * source text as well as at how a module behaves when loaded with profiling on.
 */
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/os/java/desktop_java.h"
#include "engine/os/settings.h"
#include "platform/devtools/lua_profiler.h"
#include "platform/reports/noxa_report_oper.h"
#include "platform/types.h"
#include "support/framework/framework_test.h"
#include "support/unruly_server.h"

namespace noxa::test {

namespace {

// GoogleTest builds a new fixture for each test, so the platform types are registered before a
// test body adds components or calls Boot.
class ServicesTest : public FrameworkTest {
protected:
    ServicesTest() { RegisterPlatformTypes(TypeRegistry::Get()); }
};

TEST_F(ServicesTest, FunnelEventsWaitForTheAddressAndAFailedOneHoldsUpTheRest) {
    UnrulyServer server;
    server.Serve("funnel", {.status = 500});
    log.IgnoreErrors("NoxaReportOper Error!!");
    auto& reporter = SceneObject::Create().AddComponent<NoxaReportOper>();
    // Reported before Init has supplied an address, so the event has to be kept; the loop below
    // finds it at the head of the posts.
    reporter.OnReportPoint(REPORT_POINT::FirstInstallation, 0);
    reporter.Init(server.Url("funnel"), "store");
    reporter.Init(server.Url("funnel"), "store");
    // Two posts while the server still answers 500 show that a failed event is sent again.
    StepUntil([&] { return server.Requests().size() >= 2; });
    server.Serve("funnel", {});
    StepUntil([&] { return text::Contains(server.Requests().back().body, "&event=10&"); });

    const auto posts = server.Requests();
    // Written as i + 2 because size() - 2 is unsigned and would wrap round for fewer than two
    // posts. With five posts, indexes 0 to 2 must be event 101, index 3 is event 102 and index 4
    // is event 10, so nothing overtook the failing event.
    for (size_t i = 0; i + 2 < posts.size(); ++i)
        EXPECT_THAT(posts[i].body, testing::HasSubstr("&event=101&tagname=clickIcon&other_1=0"));
    EXPECT_THAT(posts[posts.size() - 2].body,
                testing::ContainsRegex("^appid=1002&.*&plat=2&.*&channel=store&.*&event=102&"));
}

TEST_F(ServicesTest, ANativeLayerThatAnswersNonsenseStillLetsTheEventsGo) {
    UnrulyServer server;
    server.Serve("funnel", {});
    log.IgnoreErrors("NoxaReportOper>>Init>> the device could not be read");
    // Must be defined before Init, which reads the device through it. The reply does not parse as
    // JSON, and the events still have to be posted.
    DesktopJava::Get().Define("com.base.message.MsgProxy").Static("gameToNative", [](std::string) {
        return std::string("not json");
    });
    auto& reporter = SceneObject::Create().AddComponent<NoxaReportOper>();
    reporter.Init(server.Url("funnel"), "store");
    StepUntil([&] { return server.Requests().size() >= 2; });
    EXPECT_THAT(server.Requests().back().body, testing::HasSubstr("&event=102&"));
}

TEST_F(ServicesTest, AVoiceComesBackFilteredWithItsWholeRequestId) {
    Boot();
    Settings::Set("ChatSpokenText", "darn wolves");
    Settings::Set("ChatFilteredWords", "darn");
    // OnLogin raises an error on purpose: a failing callback must not keep the later ones from
    // running.
    RunLua(R"(ChatIMManager = {}
              function ChatIMManager.OnLogin() error("spoilt") end
              function ChatIMManager.OnSendAudioMessageStatus(code, path, text) status = code .. text end
              function ChatIMManager.OnReceiveAudioMessage(id, seconds, text) voiceId, voice = id, text end
              function ChatIMManager.OnReceiveTextMessage(id, text) written = text end
              local bridge = ChatBridge.New()
              bridge:Init()
              ChatService.Login("ann")
              sentId = bridge:SendAudioMessage("ann", ChatType.PrivateChat)
              ChatService.SendTextMessage("ann", ChatType.RoomChat, "darn"))");
    Step(20);
    EXPECT_TRUE(log.TakeError("spoilt"));
    // status joins code 0 to the words as spoken, voice has the four letters of the filtered word
    // starred out, and written shows that the typed room message comes back unfiltered.
    EXPECT_EQ(Eval<std::string>("status .. '|' .. voice .. '|' .. written"), "0darn wolves|**** wolves|darn");
    // 2^62 + 1 does not fit the 53 bits of precision of a double, which would round it to 2^62.
    // The check fails if the id passes through such a number on its way to the callback.
    EXPECT_EQ(Eval<uint64_t>("voiceId"), (uint64_t{1} << 62) + 1);
    RunLua("assert(voiceId == sentId)");
}

TEST_F(ServicesTest, DownloadsAndPlaybackReachTheScriptsBansAreLoggedAndTheRestIsIgnored) {
    Boot();
    Settings::Set("ChatSpokenText", "hello");
    const std::string voice = home / "voice.amr", text = home / "text.amr", none = home / "none.amr";
    // The metatable answers every callback name with a function, so any call into ChatIMManager
    // leaves a mark in heard. The two forwarded names add their arguments as well.
    RunLua(R"(heard = ""
              local function Hear(name, ...)
                  heard = heard .. name
                  for i = 1, select("#", ...) do heard = heard .. " " .. tostring(select(i, ...)) end
                  heard = heard .. "|"
              end
              local forwarded = {OnDownload = true, OnPlayCompletion = true}
              ChatIMManager = setmetatable({}, {__index = function(_, name)
                  return function(...) if forwarded[name] then Hear(name, ...) else Hear(name) end end
              end})
              ChatBridge.New():Init()
              ChatService.Login("ann")
              voiceId = ChatService.SendAudioMessage("ann", ChatType.PrivateChat)
              textId = ChatService.SendTextMessage("ann", ChatType.RoomChat, "hi"))");
    Step(20);
    // heard is cleared because login and sending may already have left marks. Format reads single
    // braces as placeholders, so Lua's own braces are doubled. Id 7 matches no sent message, so
    // none.amr is not written.
    RunLua(Format(R"(heard = ""
              ChatService.DownloadFile(voiceId, "{0}")
              ChatService.DownloadFile(textId, "{1}")
              ChatService.DownloadFile(7, "{2}")
              ChatService.StartPlayAudio("{0}")
              ChatService.StartPlayAudio("{2}")
              ChatService.ForbidSpeak("room", true, 3, 99)
              ChatService.GetForbiddenSpeakInfo()
              for _, name in ipairs({{"OnKickOff", "OnStartSendAudioMessage", "OnStopAudioSpeechStatus",
                      "OnGetRecognizeSpeechText", "OnRecordVolume", "OnQueryHistoryMessage", "OnQueryRoomHistoryMessage",
                      "OnRecvNewMessage", "OnAccusationResultNotify", "OnBlockUser", "OnUnBlockAllUser", "OnGetBlockUsers",
                      "OnLeaveAllRooms", "OnGetRoomMemberCount", "OnUserJoinChatRoom", "OnUserLeaveChatRoom",
                      "OnDownloadByUrl", "OnUpdateLocation", "OnGetNearbyObjects", "OnGetDistance", "OnRecvNotice",
                      "OnCancelNotice", "OnGetContact", "OnGetUserInfo", "OnQueryUserStatus", "OnGetMicrophoneStatus",
                      "OnStartReconnect", "OnRecvReconnectResult"}}) do
                  assert(ChatService.Simulate(name), name)
              end
              assert(not ChatService.Simulate("OnNothing")))",
                  voice, text, none));
    Step(20);
    // An exact match, so it also proves absences: downloading the text message calls no OnDownload
    // although its file appears, and no simulated callback reaches the script. Here {1} is the
    // missing file, whose playback ends with code 2.
    EXPECT_EQ(Eval<std::string>("heard"),
              Format("OnDownload {0}|OnPlayCompletion 0 {0}|OnPlayCompletion 2 {1}|", voice, none));
    EXPECT_EQ(home.Read("voice.amr"), "hello");
    EXPECT_TRUE(home.Has("text.amr") && !home.Has("none.amr"));
    EXPECT_TRUE(log.Contains("ChatBridge.OnGetForbiddenSpeakInfo:Success,1"));
    EXPECT_TRUE(log.Contains("jinyan:room,True,3,99"));
}

TEST_F(ServicesTest, TheProfilerRewritesFunctionsAndLeavesChunksAlone) {
    const auto rewrite = [](std::string_view source) {
        return std::string(AsText(LuaProfiler::InsertProfilerCode(ToBytes(source), "a")));
    };
    EXPECT_EQ(rewrite("function f() end"), "function f() end");
    LuaProfiler::SetEnabled(true);
    // Ids count up from 0 in the order of registration, so the numbers expected here depend on the
    // order of these calls.
    EXPECT_EQ(rewrite("local function f(a) return a end"), "local function f(a) _BPS(0) return _EPSR( a ) end");
    EXPECT_EQ(rewrite("function M:f(\r\n) end"), "function M:f(\r\n) _BPS(1) _EPS() end");
    EXPECT_EQ(LuaProfiler::RegisterInfo("[Lua] M@a@2"), 1);
    // Without the semicolon Lua would read _BPS(2) (a or b)() as a call on the result of _BPS.
    EXPECT_EQ(rewrite("function g() (a or b)() end"), "function g() _BPS(2); (a or b)() _EPS() end");
    // Escape followed by LJ opens LuaJIT bytecode, which must pass through unchanged even when it
    // contains something that looks like a function.
    EXPECT_EQ(rewrite("\033LJ function f() end"), "\033LJ function f() end");
}

TEST_F(ServicesTest, AProfiledModuleGivesTheSameValuesAndBalancesItsSamples) {
    // The words end and function also occur inside a comment, a long string and a quoted string,
    // where the rewriting must not take them for code.
    Boot({{"awkward.lua", R"(return function(n)
        local slash = "\\" --"an end that is none
        do slash = slash .. [=[ function ]] ]=] end
        repeat if n > 1 then break end return "the end"; until true
        for i = 1, n do if i == 3 then return (function() return {"a"; "b"} end)()[2], debug.getinfo(1).currentline end end
        result = slash
    end)"}});
    // Profiling has to be on before require, since the source is rewritten on loading. _EPSR gets
    // its arguments already evaluated, so a nested call closes its sample before the outer one
    // does.
    RunLua(R"(depth, calls = 0, 0
              function _BPS() depth, calls = depth + 1, calls + 1 end
              function _EPS() depth = depth - 1 end
              function _EPSR(...) _EPS() return ... end
              LuaProfiler.Enabled = true
              f = require "awkward")");
    EXPECT_EQ(Eval<std::string>("f(1) .. table.concat({f(3)}) .. tostring((f(2))) .. result"),
              "the endb5nil\\ function ]] ");
    // Four entries: three calls of f and the nested function that f(3) runs.
    RunLua("assert(depth == 0 and calls == 4)");
}

TEST_F(ServicesTest, AFailingExclusionFunctionLeavesTheModuleUnprofiled) {
    Boot({{"plain.lua", "return function() return 'plain' end"}});
    RunLua(R"(calls = 0
              function _BPS() calls = calls + 1 end
              LuaProfiler.Enabled = true
              LuaProfiler.ExceptFunc = function(path) error("no list for " .. path) end
              f = require "plain")");
    // Had the module been rewritten in spite of the error, this call would have raised calls to 1.
    EXPECT_EQ(Eval<std::string>("f() .. calls"), "plain0");
    EXPECT_TRUE(log.TakeError("no list for plain"));
}

}  // namespace

}  // namespace noxa::test
