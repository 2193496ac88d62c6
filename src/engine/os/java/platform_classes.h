#pragma once

namespace noxa {

class DesktopJava;

/// `File`, `Environment`, `StatFs` and the asset manager.
void DefineStorageClasses(DesktopJava& java);
/// `Intent`, `Uri` and `FileProvider`.
void DefineIntentClasses(DesktopJava& java);
/// The activity with its context and window, `Build$VERSION` and the system's settings. Needs the storage classes.
void DefineActivityClasses(DesktopJava& java);

}  // namespace noxa
