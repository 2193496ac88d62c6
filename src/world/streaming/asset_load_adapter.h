#pragma once

namespace noxa {

class DS_VirtualAsset;
class ResourceManager;

/// The streamer's only way to the asset front.
class DS_AssetLoadAdapter {
public:
    /// The facade's, or null before the framework has started.
    static ResourceManager* GetResourceManager();

    /// Without an asset front the load fails.
    static void StartLoadOrInstance(DS_VirtualAsset& asset);
    /// Ends the load if its handle is done. In synchronous mode the front's completion may run before there is a
    /// result, so only the handle can tell a failure.
    static void Poll(DS_VirtualAsset& asset);
    /// Gives back what `StartLoadOrInstance` took, if anything.
    static void StartUnloadOrUninstance(DS_VirtualAsset& asset);
};

}  // namespace noxa
