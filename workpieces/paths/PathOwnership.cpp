#include "workpieces/paths/PathOwnership.h"

#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TMultiPath.h"

namespace workpieces {
namespace {

// Deletes through the path's own class. The family has no virtual
// destructor, so the compiler warns about any delete of it; here Path is the
// object's dynamic class, which the caller has found.
template <class Path>
void deleteAs(Path* path)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
    delete path;
#pragma GCC diagnostic pop
}

template <class Path>
Path* readAs(const Json::Value& record)
{
    OwnedPath<Path> path(new Path());
    return path->FromJson(record) ? path.release() : nullptr;
}

} // namespace

void destroyWorkPath(TWorkPath* path)
{
    // Most derived classes first.
    if (auto* camera = dynamic_cast<TCameraPath*>(path))
        deleteAs(camera);
    else if (auto* search = dynamic_cast<TSearchPath*>(path))
        deleteAs(search);
    else if (auto* pass = dynamic_cast<TMultiPath*>(path))
        deleteAs(pass);
    else if (auto* weld = dynamic_cast<TWeldPath*>(path))
        deleteAs(weld);
    else
        deleteAs(path);
}

TSearchPath* copySearchPath(TSearchPath* path)
{
    OwnedPath<TSearchPath> copy(dynamic_cast<TCameraPath*>(path) ? new TCameraPath() : new TSearchPath());
    copy->assign(path);
    return copy.release();
}

TWeldPath* copyWeldPath(TWeldPath* path)
{
    OwnedPath<TWeldPath> copy(dynamic_cast<TMultiPath*>(path) ? new TMultiPath() : new TWeldPath());
    copy->assign(path);
    return copy.release();
}

TSearchPath* readSearchPath(const Json::Value& record)
{
    if (TCameraPath::isCameraRecord(record))
        return readAs<TCameraPath>(record);
    return readAs<TSearchPath>(record);
}

TWeldPath* readWeldPath(const Json::Value& record)
{
    if (record.isObject() && record.isMember("multiParam"))
        return readAs<TMultiPath>(record);
    return readAs<TWeldPath>(record);
}

} // namespace workpieces
