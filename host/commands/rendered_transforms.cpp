/*
 * Checks, for each instance one instancer rendered in a frame, that the renderer got the right
 * source node and transform for its scatter record. RenderedTransformProblems finds the record by
 * the rendered id and resolves the record's source handle through the core. Mismatch then compares
 * transforms with a few 3x3 helpers on plain double arrays. It derives the stretch that carries
 * the record's axes to the rendered ones and checks that it is lower-triangular and has the node's
 * Gram matrix, then compares positions. Each failing instance adds one line of text.
 */
#include "commands/rendered_transforms.h"

#include <algorithm>
#include <cmath>

namespace verdigo::host {

namespace {

// A relative tolerance: each check multiplies it by a scale taken from the values compared, so
// large transforms are not held to an absolute 0.001.
const double kTolerance = 1e-3;

using Matrix = double[3][3];

// Rows are axes (row-vector convention), so row i of the matrix is Point3 row i.
void Load(const Point3 rows[3], Matrix out)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out[i][j] = rows[i][j];
    }
}

void Multiply(const Matrix a, const Matrix b, Matrix out)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    }
}

void Transposed(const Matrix a, Matrix out)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out[i][j] = a[j][i];
    }
}

// False for a singular matrix.
bool Inverted(const Matrix a, Matrix out)
{
    // Cofactor expansion along the first row.
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    // Only an exactly zero determinant is refused; a nearly singular one inverts with very large
    // entries.
    if (det == 0.0) return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The cyclic indices give each cofactor its sign without a separate (-1)^(i+j) term,
            // and swapping i and j in the rows and columns transposes the cofactors into the
            // adjugate. Example: i=0, j=0 picks rows 1,2 and columns 1,2, giving a11*a22 -
            // a12*a21.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            out[i][j] = (a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0]) / det;
        }
    }
    return true;
}

double Largest(const Matrix a)
{
    // Starting at 1.0 keeps the scale from dropping below 1. With every entry at 0.2 the scale is
    // 1, and the tolerance stays an absolute 0.001.
    double largest = 1.0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) largest = std::max(largest, std::fabs(a[i][j]));
    }
    return largest;
}

// Empty when the rendered transform is the record's under the source node's stretch: its axes are L x record
// with L lower-triangular and L x L^T = N x N^T for the node's 3x3 N (any rotation R cancels in N N^T), and its
// position is the record's.
std::string Mismatch(const RenderedInstance& rendered, const ScatterInstance& record, INode& source, TimeValue t)
{
    Matrix axes, recordAxes, recordInverse, stretch;
    Point3 renderedRows[3];
    for (int i = 0; i < 3; ++i) {
        renderedRows[i] = Point3(rendered.transform[i][0], rendered.transform[i][1], rendered.transform[i][2]);
    }
    Load(renderedRows, axes);
    Load(record.rows, recordAxes);
    if (!Inverted(recordAxes, recordInverse)) return "its record's axes are singular";
    // With row vectors, rendered = stretch x record, so stretch = rendered x record^-1.
    Multiply(axes, recordInverse, stretch);

    const double scale = Largest(stretch);
    // The three entries above the diagonal must be near zero for the stretch to be
    // lower-triangular; a rotation left in the stretch puts weight there.
    if (std::fabs(stretch[0][1]) > kTolerance * scale || std::fabs(stretch[0][2]) > kTolerance * scale ||
        std::fabs(stretch[1][2]) > kTolerance * scale) {
        return "its axes are not the record's under a scale and shear of the source (a rotation or a wrong order)";
    }
    const Matrix3 nodeTM = source.GetNodeTM(t);
    const Point3 nodeRows[3] = {nodeTM.GetRow(0), nodeTM.GetRow(1), nodeTM.GetRow(2)};
    Matrix node, nodeT, nodeGram, stretchT, stretchGram;
    Load(nodeRows, node);
    Transposed(node, nodeT);
    // Gram matrix of the node's 3x3. It is compared with the stretch's Gram below, against a
    // tolerance scaled by the node's own largest entry.
    Multiply(node, nodeT, nodeGram);
    Transposed(stretch, stretchT);
    Multiply(stretch, stretchT, stretchGram);
    const double gramScale = Largest(nodeGram);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (std::fabs(stretchGram[i][j] - nodeGram[i][j]) > kTolerance * gramScale) {
                return "its stretch is not the source node's scale and shear";
            }
        }
    }
    // Row 3 of the record is its translation, compared directly with the rendered translation row.
    const Point3& position = record.rows[3];
    // A position of (100, 0, -50) gives a scale of 151, so each coordinate may differ by up to
    // 0.151.
    const double positionScale = 1.0 + std::fabs(position.x) + std::fabs(position.y) + std::fabs(position.z);
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(rendered.transform[3][k] - position[k]) > kTolerance * positionScale) {
            return "its position is not the record's";
        }
    }
    return std::string();
}

} // namespace

// Instances of other instancers are skipped. Each check that fails continues with the next
// instance, so one call reports every bad instance.
std::vector<std::string> RenderedTransformProblems(const FrameReport& frame, ULONG instancer, const ScatterData& data,
                                                   HostCore& core)
{
    std::vector<std::string> problems;
    for (const RenderedInstance& rendered : frame.instances) {
        if (rendered.instancerHandle != instancer) continue;
        const std::string name = "instance " + std::to_string(rendered.id);
        // A negative id, or one past the records, cannot be indexed and is reported on its own.
        if (rendered.id < 0 || rendered.id >= static_cast<int>(data.instances.size())) {
            problems.push_back(name + ": no such record");
            continue;
        }
        const ScatterInstance& record = data.instances[static_cast<size_t>(rendered.id)];
        const int s = record.sourceIndex;
        // An out-of-range source index gives null, which fails the same way as a rendered source
        // with a different handle.
        INode* source = s >= 0 && s < static_cast<int>(data.sources.size())
                            ? core.GetINodeByHandle(data.sources[static_cast<size_t>(s)])
                            : nullptr;
        if (!source || source->GetHandle() != rendered.sourceHandle) {
            problems.push_back(name + ": rendered as " + rendered.source + ", not as its record's source");
            continue;
        }
        // The node's transform is read at the frame's time, so an animated source is compared as
        // it stood when rendered.
        const std::string mismatch = Mismatch(rendered, record, *source, frame.time);
        if (!mismatch.empty()) problems.push_back(name + ": " + mismatch);
    }
    return problems;
}

} // namespace verdigo::host
