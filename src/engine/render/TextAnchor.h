#pragma once
// Where a text block sits against its point or rectangle: shared by the 3D
// text and the UI's texts, so one file may use both.
namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}   // namespace engine
