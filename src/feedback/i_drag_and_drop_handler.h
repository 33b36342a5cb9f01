// IDragAndDropHandler: told by a DragAndDropController when it picks an object up and when it lets
// the object go.
#pragma once

class IDragAndDropHandler {
public:
    virtual ~IDragAndDropHandler() = default;
    virtual void OnStartDrag() = 0;
    virtual void OnDrop() = 0;
};
