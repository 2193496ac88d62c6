/*
 * Declares the call that registers audio types and sound importers.
 */
#pragma once

namespace noxa {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace noxa
