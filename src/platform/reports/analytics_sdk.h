#pragma once

#include <string>

namespace noxa {

template <class T>
class TypeBuilder;

/// The scripts' way to the phone's analytics library. Its failures are thrown, and so is any call before `Init`.
struct AnalyticsSDK {
    static void Describe(TypeBuilder<AnalyticsSDK>& type);
    /// Gives the desktop's Java side a library that only has its calls recorded.
    static void DefineDesktopStandIn();

    static void Init(std::string appKey, std::string channelID);
    /// An account enters the game; a new one is registered first.
    static void OnEnter(std::string id, bool isNew);
    static void SetEvent(std::string eventName);
};

}  // namespace noxa
