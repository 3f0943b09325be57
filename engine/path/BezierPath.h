#pragma once
// A path of cubic Bezier segments, measured by arc length once when it is built.
//
// Control points: anchor0, control0a, control0b, anchor1, control1a, control1b, anchor2, ...
// Segment i runs from anchor i through its two controls to anchor i + 1, so an open path of n
// segments has 3n + 1 points (n >= 1). A closed path adds two controls after its last anchor
// and one more segment through them back to anchor0: 3n points for n segments (n >= 2).
// Any other count is logged as an error and the longest valid prefix is used (see the
// constructor); the path is never left unusable.
//
// When built, the curves are sampled finely and then resampled into a table of points at equal
// distance steps (about 0.02 world units; at most 65536 steps, so paths longer than about 1300
// units get a coarser step). A look-up by distance is then one index and one blend of two
// neighbouring entries: nothing walks the path, however long it is.
#include "engine/math/Vector3.h"

#include <vector>

namespace Engine {

// How a distance outside [0, Length()] is brought back onto the path.
enum class EndOfPathInstruction {
    Loop,    // distance modulo the length; negative distances wrap from the end
    Reverse, // back and forth: 0 .. L .. 0 .. L
    Stop,    // clamped to [0, L]
};

class BezierPath {
public:
    // An open path needs 3n + 1 points with n >= 1, a closed one 3n with n >= 2. Otherwise the
    // error is logged and the path is built from the longest prefix that fits: for a closed path
    // a closed prefix if there are at least 6 points, else an open one of 4; with fewer than 4
    // points it is a single point at the first one (the origin for an empty list).
    explicit BezierPath(std::vector<Vector3> controlPoints, bool closed = false);

    float Length() const { return length; }
    // The points the path was built from (the valid prefix of those given).
    const std::vector<Vector3>& ControlPoints() const { return controlPoints; }
    bool IsClosed() const { return closed; }
    int SegmentCount() const;

    // Distance along the path mapped onto [0, Length()] by the end rule.
    float MapDistance(float distance, EndOfPathInstruction end) const;
    Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
    // Unit tangent pointing towards the path's end at the mapped distance (it does not turn
    // round while Reverse runs back). A path of no length gives Forward().
    Vector3 GetDirectionAtDistance(float distance,
                                   EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

    // Nearest point of the path to p in 3D, and its distance along the path.
    Vector3 GetClosestPointOnPath(Vector3 p) const;
    float GetClosestDistanceAlongPath(Vector3 p) const;

    // Layout checks in the floor plane (x, z), heights ignored.
    // True if two stretches of the path at least minSeparation * pi / 2 apart along it come
    // closer than minSeparation in the floor plane, or cross. Stretches nearer along the path are
    // neighbours; on a bend that keeps balls of minSeparation apart they are never that close.
    bool SelfIntersectsXZ(float minSeparation) const;
    // Distance in the floor plane from the point to the nearest point of the path.
    float MinDistanceToXZ(Vector3 point) const;

    // The look-up table: entry k lies at distance k * TableStep() along the path.
    float TableStep() const { return step; }
    const std::vector<Vector3>& TablePoints() const { return tablePoints; }
    const std::vector<Vector3>& TableDirections() const { return tableDirections; }

    // One cubic Bezier segment at t in [0, 1], and its derivative with respect to t.
    static Vector3 EvaluateCubic(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
    static Vector3 CubicDerivative(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);

private:
    struct Closest {
        Vector3 point;
        float distance = 0.0f;
    };

    void UseValidPrefix();
    Vector3 SegmentPoint(int segment, int index) const;
    void BuildTable();
    // Fractional table index of a distance, kept within the table.
    float TableIndex(float distance, EndOfPathInstruction end) const;
    Closest FindClosest(Vector3 p) const;

    std::vector<Vector3> controlPoints;
    bool closed = false;
    float length = 0.0f;
    float step = 0.0f; // distance between neighbouring table entries
    // Entry k lies at distance k * step; the last one is the path's end.
    std::vector<Vector3> tablePoints;
    std::vector<Vector3> tableDirections;
};

} // namespace Engine
