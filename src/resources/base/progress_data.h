#pragma once

#include <array>
#include <atomic>
#include <string>

#include "engine/math/vector.h"
#include "resources/base/message_code.h"

namespace noxa {

/// How far a long operation has got, with its speed and a line for the screen. Any thread may write `X` and `Y`;
/// the rest belongs to the main thread.
class GP_ProgressData {
public:
    static constexpr int CacheCount = 20;

    /// `X / Y`, not clamped; 0 while there is no total.
    float NormalValue() const;
    Vector2 Value() const { return {X.load(), Y.load()}; }
    void SetValue(Vector2 value);
    /// Adds 1 to `X`, up to `Y`.
    void IncreaseValue();

    /// Units of `X` a second, averaged over the samples.
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    /// Done, total, speed and speed again: the form in which scripts get a download's progress.
    Vector4 WithSpeed() const { return {X.load(), Y.load(), m_Speed, m_Speed}; }

    /// These two also start the speed measurement anew.
    void Reset(GP_CODE code, float x = 0, float y = 0);
    void ResetValue(float x, float y);
    /// Takes the format and the extra code from the code's launcher text.
    void ResetMessage(GP_CODE code);
    void ResetMessage(std::string format, int extraCode);

    /// Takes a sample if the last one is a second old; only then do `Speed` and `Message` change. The first call
    /// after a reset just starts the measurement.
    void Update();
    /// Takes a sample now, however recent the last one, so that the line shows where an operation ended even when it
    /// took less than a second.
    void Settle();

    std::atomic<float> X = 0;  ///< Done.
    std::atomic<float> Y = 0;  ///< In all.
    std::string Message;
    std::string MessageFormat;
    /// With 0, {0} and {1} of the format are `X` and `Y`; otherwise they are both sizes, and the speed as a size.
    int ExtraCode = 0;

private:
    struct Sample {
        float value = 0;
        float time = 0;
    };
    static constexpr int kRestart = -1;

    void TakeSample(const Sample& newest);
    std::string ComposeMessage() const;

    std::array<Sample, CacheCount> m_CacheDatas;
    int m_CacheIndex = 0;  // Of the newest sample.
    float m_Speed = 0;
};

}  // namespace noxa
