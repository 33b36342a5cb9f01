// PagedScrollView: a horizontal scroll view that snaps to whole pages. The view's own rectangle is
// the viewport; `content` is a child whose active children are the pages, laid side by side one
// viewport wide each (the view sets their anchors, pivot, position and width, and the content's).
// The player drags the content; on release it snaps to the nearest page, or to the next or
// previous one when the drag went past swipeThreshold of a page width. Code sends it to a page
// with GoToPage / NextPage / PreviousPage. onPageChanged(page) fires whenever the current page
// changes, before the snap animation (unscaled time, snapTime seconds) has finished.
#pragma once

#include "platform/event/event.h"
#include "platform/object/object.h"
#include "platform/ui/pointer_handler.h"

namespace platform {

class RectTransform;

class PagedScrollView final : public PointerHandler {
public:
    Ref<RectTransform> content;
    float snapTime = 0.25f;
    // Fraction of a page width a drag must travel to turn the page.
    float swipeThreshold = 0.2f;
    Event<int> onPageChanged;

    int currentPage() const { return _currentPage; }
    // The content's active children.
    int pageCount() const;
    // Out-of-range pages are clamped (with a warning); `immediate` skips the snap animation.
    void GoToPage(int page, bool immediate = false);
    void NextPage() { GoToPage(_currentPage + 1); }
    void PreviousPage() { GoToPage(_currentPage - 1); }
    bool isSnapping() const { return _snapping; }

    void Start() override;
    void Update() override;
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    float PageWidth() const;
    // Lays the pages out and returns the page width, or 0 when the view cannot scroll.
    float LayoutPages();
    void SetCurrentPage(int page);
    void SnapTo(int page, bool immediate);

    int _currentPage = 0;
    bool _snapping = false;
    bool _dragging = false;
    float _snapFrom = 0;
    float _snapTo = 0;
    float _snapElapsed = 0;
    float _dragStartContent = 0;
    float _dragStartPointer = 0;
};

}  // namespace platform
