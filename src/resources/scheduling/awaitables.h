#pragma once

#include "engine/math/vector.h"
#include "resources/base/error_data.h"
#include "resources/scheduling/awaiter.h"

namespace noxa {

template <class T>
class TypeBuilder;

/// A long operation of the patcher, which is its own error record. Await it, or poll `IsDone`.
class GP_YieldInstruction : public GP_ErrorData, public IAwaiter {
public:
    virtual bool IsDone() { return false; }
    bool IsCompleted() final { return IsDone(); }
    /// True while there is more to do. For bundles and assets this is their step, which only the loader calls.
    virtual bool MoveNext() { return !IsDone(); }

    /// Done, and in all.
    virtual Vector2 Progress() const { return {0, 0}; }
    /// Not clamped; 0 while there is no total.
    float ProgressValue() const {
        const Vector2 progress = Progress();
        return progress.y == 0 ? 0 : progress.x / progress.y;
    }
};

/// An awaitable `T` without an error record or progress.
template <class T>
class GP_Task : public IAwaiter {
public:
    /// Defined for each `T` that scripts see.
    static void Describe(TypeBuilder<GP_Task>& type);

    bool IsCompleted() override { return true; }
    bool IsDone() { return IsCompleted(); }
};

}  // namespace noxa
