#pragma once

#include "framework/facade/view.h"

namespace noxa {

/// Starts the framework. The scene that the launcher hands over to holds it, on the object "GlobalGenerator".
class GlobalGenerator final : public Component {
public:
    /// Makes the object "GameManager" and sends "StartUp", unless there is such an object already.
    static void InitGameMangager();

private:
    void OnCreate() override { InitGameMangager(); }
};

/// Creates the managers, each of which is complete before the next is added.
class StartUpCommand final : public ControllerCommand {
public:
    void Execute(const IMessage& message) override;
};

/// A manager that has a name and no duties.
class ThreadManager final : public View {};

}  // namespace noxa
