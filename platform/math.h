#pragma once
// Small vector, rotation and colour types of the engine.
#include <algorithm>
#include <cmath>

namespace platform {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  bool operator==(const Vector2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const Vector3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrLength() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float l = Length();
    return l > 1e-6f ? *this / l : Vector3{};
  }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
    Vector3 d = to - from;
    float l = d.Length();
    if (l <= maxStep || l < 1e-6f) return to;
    return from + d / l * maxStep;
  }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

// Rotation as a unit quaternion. Euler angles are degrees applied z, then x, then y (yaw last), so yaw turns about
// the world up axis and pitch about the body's right axis.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  static Quaternion Identity() { return {}; }
  static Quaternion AxisAngle(Vector3 axis, float degrees) {
    Vector3 a = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  static Quaternion Euler(Vector3 deg) {
    // A turn about the vertical alone, the commonest, skips the trigonometry of the two identity factors (the
    // products with them are kept, so that the result is the same to the bit).
    if (IsPlusZero(deg.x) && IsPlusZero(deg.z)) return AxisAngle({0, 1, 0}, deg.y) * Quaternion{} * Quaternion{};
    return AxisAngle({0, 1, 0}, deg.y) * AxisAngle({1, 0, 0}, deg.x) * AxisAngle({0, 0, 1}, deg.z);
  }
  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  // Euler degrees in [0, 360), as an editor shows them.
  Vector3 EulerAngles() const {
    const float sinX = PitchSine();
    float ez = std::fabs(sinX) < 0.9999f ? std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) : 0;
    return {WrapDegrees(std::asin(sinX)), WrapDegrees(YawRadians(sinX)), WrapDegrees(ez)};
  }
  // EulerAngles().y alone.
  float EulerYaw() const { return WrapDegrees(YawRadians(PitchSine())); }

 private:
  static bool IsPlusZero(float f) { return f == 0 && !std::signbit(f); }
  float PitchSine() const { return std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f); }
  float YawRadians(float sinX) const {
    return std::fabs(sinX) < 0.9999f ? std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y))
                                     : std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
  }
  static float WrapDegrees(float r) {
    float d = r * kRad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9995f) d = 0;
    return d;
  }

 public:
  // Rotation that looks along forward with the given up.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
    Vector3 f = forward.Normalized();
    if (f.SqrLength() < 1e-8f) return {};
    float yaw = std::atan2(f.x, f.z) * kRad2Deg;
    float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRad2Deg;
    (void)up;
    return Euler({pitch, yaw, 0});
  }
};

// A linear map and an offset: x -> c0 * x.x + c1 * x.y + c2 * x.z + t. A transform keeps its world pose and its
// inverse as one, so that a point is moved through the whole chain of parents at once.
struct Affine {
  Vector3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1}, t{};
  Vector3 Linear(Vector3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
  Vector3 Apply(Vector3 v) const { return Linear(v) + t; }
  // This map after `first`.
  Affine After(const Affine& first) const {
    return {Linear(first.c0), Linear(first.c1), Linear(first.c2), Apply(first.t)};
  }
};

// The linear map of q * v (for any q, as that product works it out, unit or not).
inline Affine RotationMatrix(const Quaternion& q) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  return {{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)},
          {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)},
          {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)},
          {}};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
  static Color Lerp(Color x, Color y, float t) {
    return {platform::Lerp(x.r, y.r, t), platform::Lerp(x.g, y.g, t), platform::Lerp(x.b, y.b, t),
            platform::Lerp(x.a, y.a, t)};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
};

}  // namespace platform
