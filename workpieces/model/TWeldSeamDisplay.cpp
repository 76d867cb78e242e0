// TEMPORARY: display engineer replaces
#include "workpieces/model/TWeldSeam.h"

bool TWeldSeam::geneWeldBead()
{
    Update();
    return true;
}

void TWeldSeam::ClearShapes()
{
    Update();
}

void TWeldSeam::GetWeldLineViewShape(opencascade::handle<TViewShape>&) { }

void TWeldSeam::GetAssistLineViewShape(opencascade::handle<TViewShape>&) { }

void TWeldSeam::ChangeWeldColor()
{
    Update();
}

void TWeldSeam::hideWeldBead()
{
    weldShape->SetVisible(false);
    Update();
}

void TWeldSeam::setLabelName() { }

void TWeldSeam::setMoreMdlVisible(bool) { }

gp_Pnt TWeldSeam::getCentralPnt()
{
    return gp_Pnt(0.0, 0.0, 0.0);
}

Quantity_Color TWeldSeam::idleWeldColor()
{
    return Quantity_Color(Quantity_NOC_WHITE);
}

Quantity_Color TWeldSeam::beadHighlightColor()
{
    return Quantity_Color(Quantity_NOC_RED);
}

Quantity_Color TWeldSeam::labelColor()
{
    return Quantity_Color(Quantity_NOC_GREENYELLOW);
}

Quantity_Color TWeldSeam::assistLineColor()
{
    return Quantity_Color(Quantity_NOC_YELLOW);
}

Quantity_Color TWeldSeam::weldLineStartColor()
{
    return Quantity_Color(Quantity_NOC_RED);
}
