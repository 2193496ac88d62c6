/*
 * Gives the nine alignments the names by which reflection knows them.
 */
#include "engine/gui/alignment.h"

#include "engine/reflect/type_builder.h"

namespace noxa {

void Describe(TypeBuilder<Alignment>& type) {
    // LeadingShare relies on the enum running row by row: MiddleRight is 5, so 5 % 3 = 2 and 5 / 3
    // = 1 give shares of (1, 0.5).
    type.Constant("UpperLeft", Alignment::UpperLeft)
        .Constant("UpperCenter", Alignment::UpperCenter)
        .Constant("UpperRight", Alignment::UpperRight)
        .Constant("MiddleLeft", Alignment::MiddleLeft)
        .Constant("MiddleCenter", Alignment::MiddleCenter)
        .Constant("MiddleRight", Alignment::MiddleRight)
        .Constant("LowerLeft", Alignment::LowerLeft)
        .Constant("LowerCenter", Alignment::LowerCenter)
        .Constant("LowerRight", Alignment::LowerRight);
}

}  // namespace noxa
