/*
 * Builds the description of Util by passing one TypeBuilder through the part for each topic.
 */
#include "framework/util/util.h"

namespace noxa {

void Util::Describe(TypeBuilder<Util>& type) {
    type.Constructor<>();
    DescribeLuaCalls(type);
    DescribeText(type);
    DescribeCoding(type);
    DescribePaths(type);
    DescribeFiles(type);
    DescribeDevice(type);
    DescribeJava(type);
    DescribeScene(type);
}

}  // namespace noxa
