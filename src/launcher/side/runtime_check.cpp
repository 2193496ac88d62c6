/*
 * Writes a stored preference and a file's text, or the error from reading it, to a text field, one
 * frame apart.
 */
#include "launcher/side/runtime_check.h"

#include "engine/core/waits.h"
#include "engine/os/files.h"
#include "engine/scene/scene_object.h"
#include "launcher/prefs.h"
#include "resources/base/patcher_util.h"

namespace noxa {

void GP_RuntimeTest::Describe(TypeBuilder<GP_RuntimeTest>& type) { type.Field("output", &GP_RuntimeTest::output, Stored); }

Routine GP_RuntimeTest::Run() {
    output->SetText("Start:\n");
    Append("Key = " + GP_Prefs::GetString("HEHE") + "\n");
    // Written after the old value was shown, so a later run shows "1.0.0" if the preference
    // lasted.
    GP_Prefs::SetString("HEHE", "1.0.0");
    co_await NextFrame();
    try {
        Append(ReadTextFile(GP_Util::Local().VersionFilePath));
    } catch (const Error& error) {
        Append("Exception = " + ErrorText::Of(error).ToString());
    }
}

void GP_RuntimeTest::Append(const std::string& text) { output->SetText(output->GetText() + text); }

}  // namespace noxa
