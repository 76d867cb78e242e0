#pragma once

#include <utility>
#include <vector>

#include "common/TGrpState.h"

// Kind of a robot motion trace; it chooses the trace's colour.
typedef int TraceType;
enum : TraceType {
    Trace_Move = 0, // a work path's moves; a seam's states before the bench
    Trace_ToBegin = 1, // approach to a path's start
    Trace_ToEnd = 2, // retreat from a path's end
    Trace_State = 3, // states along a path
    Trace_Bench = 4 // a seam's bench states
};

// One robot motion trace: its kind and its states in order.
class TracePair {
public:
    TraceType type = Trace_Move;
    std::vector<TGrpState> trace;

    TracePair() = default;
    TracePair(std::vector<TGrpState> states, TraceType traceType) : type(traceType), trace(std::move(states)) { }
    TracePair(const TracePair& other) { *this = other; }

    // Copies the type and replaces the trace by a copy of other's.
    const TracePair& operator=(const TracePair& other)
    {
        if (this != &other) {
            type = other.type;
            trace = other.trace;
        }
        return *this;
    }

    void setType(TraceType traceType) { type = traceType; }
    // Appends a copy of every state, in order; earlier states stay.
    void setTrace(const std::vector<TGrpState>& states) { trace.insert(trace.end(), states.begin(), states.end()); }
};
