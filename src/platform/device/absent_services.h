#pragma once

namespace noxa {

template <class T>
class TypeBuilder;
class PlatformCode;

// Scripts call into publishers' and analysts' services that this build does not contain. The calls do nothing.

void DescribeAbsentServices(TypeBuilder<PlatformCode>& type);

struct TaiWanSDK {
    static void Describe(TypeBuilder<TaiWanSDK>& type);
};

}  // namespace noxa
