#pragma once

#include <string>
#include <vector>

#include "common/TracePair.h"
#include "shapes/TShape.h"
#include "shapes/TViewShape.h"

// Shows the robot motions planned by the host as lines in the 3D view: one
// child of the root per drawn trace, the tool point of one arm through the
// trace's states, coloured by the kind of motion.
class TTraceShow : public TShape {
public:
    TTraceShow();

    // Clears the display and draws every trace again. indices is stored only;
    // indices2 is not used.
    void InitAllTraces(
        std::vector<TracePair> traces, std::string armName, std::vector<int> indices, std::vector<int> indices2);

    std::vector<opencascade::handle<TViewShape>> Shapes() override;

    opencascade::handle<TViewShape> getRootMdl() const { return rootShape; }
    // Shows or hides the root, then notifies the observers.
    void Display(bool show);
    // Empties the lists and asks the view to remove the drawn lines.
    void Clear();

    const std::vector<TGrpState>& getStates() const { return states; }
    const std::vector<int>& getIndices() const { return indices; }

    // Colour of a trace kind; bench traces are not drawn at all.
    static Quantity_Color traceColor(int type);

private:
    void clearDisplay();
    void drawTrace(const TracePair& trace, const std::string& armName);

    std::vector<TGrpState> states;
    std::vector<int> indices;
    opencascade::handle<TViewShape> rootShape;
};
