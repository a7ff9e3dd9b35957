/*
 * Stores each part of a pose as a plain float array and converts it to a Vector3 on request; the
 * default is the origin, unrotated, at scale 1.
 */
#pragma once
// A pose: position, Euler rotation in degrees, scale.
#include <array>

#include "platform/math.h"

struct BasicTransformData {
  std::array<float, 3> position{};
  std::array<float, 3> rotation{};
  std::array<float, 3> scale{1, 1, 1};
  platform::Vector3 Position() const { return {position[0], position[1], position[2]}; }
  platform::Vector3 Rotation() const { return {rotation[0], rotation[1], rotation[2]}; }
  platform::Vector3 Scale() const { return {scale[0], scale[1], scale[2]}; }
};
