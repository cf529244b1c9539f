#pragma once
// The seated contestant's animator states the revolver game plays.
namespace RussianRoulette::AnimName {

inline constexpr const char* Idle = "Sitting_Idle_1";
inline constexpr const char* Happy = "Sitting_Happy";
inline constexpr const char* Gun = "Sitting_Gun";
inline constexpr const char* Shoot = "Sitting_Shot";

} // namespace RussianRoulette::AnimName
