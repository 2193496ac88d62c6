#include "resources/base/progress_data.h"

#include "engine/core/time.h"
#include "resources/base/patcher_util.h"
#include "resources/data/localization.h"

namespace noxa {

float GP_ProgressData::NormalValue() const {
    const Vector2 value = Value();
    return value.y <= 0 ? 0 : value.x / value.y;
}

void GP_ProgressData::SetValue(Vector2 value) {
    X = value.x;
    Y = value.y;
}

void GP_ProgressData::IncreaseValue() {
    float done = X;
    while (!X.compare_exchange_weak(done, std::min(done + 1, Y.load()))) {
    }
}

void GP_ProgressData::Reset(GP_CODE code, float x, float y) {
    ResetMessage(code);
    ResetValue(x, y);
}

void GP_ProgressData::ResetValue(float x, float y) {
    SetValue({x, y});
    m_CacheIndex = kRestart;
}

void GP_ProgressData::ResetMessage(GP_CODE code) {
    MessageFormat = GP_Localization::I18N(code, ExtraCode);
}

void GP_ProgressData::ResetMessage(std::string format, int extraCode) {
    MessageFormat = std::move(format);
    ExtraCode = extraCode;
}

void GP_ProgressData::Update() {
    const Sample newest{X, Time::RealTime()};
    if (m_CacheIndex == kRestart) {
        m_CacheIndex = 0;
        m_CacheDatas.fill(newest);
    } else if (newest.time >= m_CacheDatas[m_CacheIndex].time + 1) {
        return TakeSample(newest);
    }
    // The counts as they are now, like the bar beside them; only the speed waits for its second.
    Message = ComposeMessage();
}

void GP_ProgressData::Settle() {
    const Sample newest{X, Time::RealTime()};
    if (m_CacheIndex == kRestart) {
        m_CacheIndex = 0;
        m_CacheDatas.fill(newest);
    }
    TakeSample(newest);
}

void GP_ProgressData::TakeSample(const Sample& newest) {
    m_CacheIndex = (m_CacheIndex + 1) % CacheCount;
    m_CacheDatas[m_CacheIndex] = newest;
    const Sample& oldest = m_CacheDatas[(m_CacheIndex + 1) % CacheCount];
    const float span = newest.time - oldest.time;
    m_Speed = span > 0 ? (newest.value - oldest.value) / span : 0;
    Message = ComposeMessage();
}

std::string GP_ProgressData::ComposeMessage() const {
    const Vector2 value = Value();
    if (ExtraCode == 0) return GP_Localization::Fill(MessageFormat, std::array<FormatArg, 2>{value.x, value.y});
    const std::string sizes = GP_Util::FormatSize(static_cast<int64_t>(value.x), static_cast<int64_t>(value.y));
    const std::string speed = GP_Util::FormatSize(static_cast<int64_t>(m_Speed));
    return GP_Localization::Fill(MessageFormat, std::array<FormatArg, 2>{sizes, speed});
}

}  // namespace noxa
