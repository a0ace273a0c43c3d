#pragma once
// The shading threads' part of a frame: each thread, with its own thread index, asks every render instance
// for its shading interfaces, takes points to object space and back, and walks the sub-instances.
#include <vector>
#include <vraygeom.h>

struct ShadingSummary {
    int threads = 0;
    int queries = 0;
    int unanswered = 0;          // interface ids a render instance did not answer
    int roundTripMismatches = 0; // points not back where they started after object space and back
    int subInstancesSeen = 0;    // sub-instances visited by all threads
    int subInstanceMismatches = 0;
};

// Throws std::runtime_error when the system refuses a thread, once the threads already started have finished; with
// VERDIGO_REFUSE_SHADING_THREAD=N in the environment, the Nth thread is refused (a value that is no whole number
// from 1 fails the phase before any thread starts).
ShadingSummary RunShadingPhase(const std::vector<VUtils::VRenderInstance*>& renderInstances, int threads);
