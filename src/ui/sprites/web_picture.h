#pragma once

#include "engine/core/task.h"
#include "engine/gfx/resources/picture.h"

namespace noxa {

/// Gets a picture from a folder of earlier downloads, or else from its address, decoding it on the pool. A side longer
/// than the setting "WebPictureMaxSide" (4096 unless set) is refused. Only what decodes is kept in the folder. A
/// failure is logged and gives none.
Task<std::optional<Picture>> FetchWebPicture(std::string url, std::string cacheFolder);

}  // namespace noxa
