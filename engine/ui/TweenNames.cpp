/*
 * Pairs each easing curve and loop type with its text name, in one constant table per enum that
 * callers reach through overloads of a single function.
 */
#include "engine/ui/TweenNames.h"

namespace engine {

// The argument's value is ignored; its type alone picks the overload, so any Ease, even Ease{},
// gets the whole table.
const std::vector<std::pair<Ease, const char*>>& enumNames(Ease) {
    // Built once, on the first call, and kept until exit, so the returned reference stays valid.
    // The compiler won't notice an enumerator without a row: a new curve must be added here by
    // hand.
    static const std::vector<std::pair<Ease, const char*>> names{
        {Ease::Linear, "Linear"},
        {Ease::InSine, "InSine"},       {Ease::OutSine, "OutSine"},       {Ease::InOutSine, "InOutSine"},
        {Ease::InQuad, "InQuad"},       {Ease::OutQuad, "OutQuad"},       {Ease::InOutQuad, "InOutQuad"},
        {Ease::InCubic, "InCubic"},     {Ease::OutCubic, "OutCubic"},     {Ease::InOutCubic, "InOutCubic"},
        {Ease::InQuart, "InQuart"},     {Ease::OutQuart, "OutQuart"},     {Ease::InOutQuart, "InOutQuart"},
        {Ease::InQuint, "InQuint"},     {Ease::OutQuint, "OutQuint"},     {Ease::InOutQuint, "InOutQuint"},
        {Ease::InExpo, "InExpo"},       {Ease::OutExpo, "OutExpo"},       {Ease::InOutExpo, "InOutExpo"},
        {Ease::InCirc, "InCirc"},       {Ease::OutCirc, "OutCirc"},       {Ease::InOutCirc, "InOutCirc"},
        {Ease::InBack, "InBack"},       {Ease::OutBack, "OutBack"},       {Ease::InOutBack, "InOutBack"},
        {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
        {Ease::InBounce, "InBounce"},   {Ease::OutBounce, "OutBounce"},   {Ease::InOutBounce, "InOutBounce"},
    };
    return names;
}

const std::vector<std::pair<LoopType, const char*>>& enumNames(LoopType) {
    // Pairs carry the enumerator itself, so row order need not follow the enum's.
    static const std::vector<std::pair<LoopType, const char*>> names{{LoopType::Restart, "Restart"},
                                                                      {LoopType::Yoyo, "Yoyo"}};
    return names;
}

}  // namespace engine
