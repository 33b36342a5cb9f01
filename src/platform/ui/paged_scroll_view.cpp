/*
 * Scrolls a row of pages by moving the content's x, which is 0 at the first page and falls by one
 * viewport width per page. GoToPage and a released drag both end in SetCurrentPage, which raises
 * the event, followed by SnapTo, which lays the pages out and starts the animation that Update
 * plays. A press stops a running snap and records the starting positions from which OnDrag works.
 */
#include "platform/ui/paged_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log/debug.h"
#include "platform/object/game_object.h"
#include "platform/reflect/registry.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"

namespace platform {

VANTOR_REGISTER_COMPONENT(platform::PagedScrollView) {
    type.Field("content", &PagedScrollView::content);
    type.Field("snapTime", &PagedScrollView::snapTime);
    type.Field("swipeThreshold", &PagedScrollView::swipeThreshold);
    type.Field("onPageChanged", &PagedScrollView::onPageChanged);
    type.Method("NextPage", &PagedScrollView::NextPage);
    type.Method("PreviousPage", &PagedScrollView::PreviousPage);
}

int PagedScrollView::pageCount() const {
    const RectTransform* pages = content.get();
    if (!pages) return 0;
    int count = 0;
    // Counts by the same activeSelf test as LayoutPages, so page numbers and slots agree.
    for (const Transform* child : pages->transform().children())
        count += child->gameObject().activeSelf() ? 1 : 0;
    return count;
}

float PagedScrollView::PageWidth() const {
    const RectTransform* viewport = GetComponent<RectTransform>();
    return viewport ? viewport->rect().width : 0;
}

float PagedScrollView::LayoutPages() {
    RectTransform* pages = content.get();
    float width = PageWidth();
    if (!pages || width <= 0) return 0;
    int index = 0;
    for (Transform* child : pages->transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        if (RectTransform* page = child->gameObject().GetComponent<RectTransform>()) {
            page->anchorMin = {0, 0};
            page->anchorMax = {0, 1};
            page->pivot = {0, 0.5f};
            page->anchoredPosition = {static_cast<float>(index) * width, 0};
            page->sizeDelta = {width, 0};
        }
        // An active child without a RectTransform still takes up a slot, while an inactive one
        // leaves no gap. With a width of 1080, three active children sit at 0, 1080 and 2160 and
        // the content is 3240 wide.
        ++index;
    }
    pages->anchorMin = {0, 0};
    pages->anchorMax = {0, 1};
    pages->pivot = {0, 0.5f};
    pages->sizeDelta = {static_cast<float>(index) * width, 0};
    // Only y is reset; x holds the scroll position and must survive a new layout.
    pages->anchoredPosition.y = 0;
    return width;
}

void PagedScrollView::SetCurrentPage(int page) {
    // Snapping back to the same page raises no event.
    if (page == _currentPage) return;
    _currentPage = page;
    onPageChanged.Invoke(page);
}

void PagedScrollView::SnapTo(int page, bool immediate) {
    // Laying out on each snap picks up pages switched on or off and a changed viewport width.
    float width = LayoutPages();
    if (width <= 0) return;
    float target = -static_cast<float>(page) * width;
    if (immediate || snapTime <= 0) {
        content->anchoredPosition.x = target;
        _snapping = false;
        return;
    }
    _snapFrom = content->anchoredPosition.x;
    _snapTo = target;
    _snapElapsed = 0;
    _snapping = true;
}

void PagedScrollView::GoToPage(int page, bool immediate) {
    if (!content) {
        Debug::LogError("PagedScrollView '" + gameObject().name + "' has no content to page through");
        return;
    }
    int count = pageCount();
    // With no pages the upper bound becomes 0 rather than -1, which keeps the clamp range valid
    // and settles on page 0.
    int clamped = std::clamp(page, 0, std::max(0, count - 1));
    if (clamped != page)
        Debug::LogWarning("PagedScrollView '" + gameObject().name + "' has no page " + std::to_string(page) +
                          "; showing page " + std::to_string(clamped));
    SetCurrentPage(clamped);
    SnapTo(clamped, immediate);
}

void PagedScrollView::Start() {
    // Places the initial page without animation and without onPageChanged.
    if (content) SnapTo(_currentPage, true);
}

void PagedScrollView::Update() {
    if (!_snapping) return;
    if (!content) {
        _snapping = false;
        return;
    }
    _snapElapsed += Time::unscaledDeltaTime();
    // SnapTo starts an animation only when snapTime is positive.
    float t = math::Clamp01(_snapElapsed / snapTime);
    // Fast at first and slowing towards the end: half the time covers 0.75 of the way.
    float eased = 1 - (1 - t) * (1 - t);
    content->anchoredPosition.x = math::LerpUnclamped(_snapFrom, _snapTo, eased);
    if (t >= 1) _snapping = false;
}

void PagedScrollView::OnPointerDown(const PointerEventData& data) {
    if (!content || LayoutPages() <= 0) return;
    // Otherwise Update would keep moving the content under the finger.
    _snapping = false;
    _dragging = true;
    _dragStartContent = content->anchoredPosition.x;
    _dragStartPointer = data.position.x;
}

void PagedScrollView::OnDrag(const PointerEventData& data) {
    if (!_dragging || !content) return;
    float pixelsPerUnit = UiSpaceOf(transform()).scale.x;
    float width = PageWidth();
    if (pixelsPerUnit == 0 || width <= 0) return;
    // Three pages of 1080 give a range from -2160 to 0, so a drag cannot pull past the first or
    // last page.
    float lowest = -static_cast<float>(std::max(0, pageCount() - 1)) * width;
    // Worked out from the press rather than added up frame by frame; 100 pixels to the left at
    // scale 2 moves the content by -50.
    float x = _dragStartContent + (data.position.x - _dragStartPointer) / pixelsPerUnit;
    content->anchoredPosition.x = std::clamp(x, lowest, 0.0f);
}

void PagedScrollView::OnPointerUp(const PointerEventData&) {
    if (!_dragging || !content) return;
    _dragging = false;
    float width = PageWidth();
    if (width <= 0) return;
    float position = content->anchoredPosition.x;
    // Past half a page, rounding alone picks the neighbour, and the threshold below is not
    // consulted.
    int page = static_cast<int>(std::lround(-position / width));
    if (page == _currentPage) {
        // With width 1000, page 1 and threshold 0.2, a position of -1250 rounds to page 1 but has
        // an offset of -250, beyond -200, so page 2 is chosen.
        float offset = position + static_cast<float>(_currentPage) * width;
        if (offset < -swipeThreshold * width)
            ++page;
        else if (offset > swipeThreshold * width)
            --page;
    }
    // The count is read again because pages may have been switched off since the press.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    SetCurrentPage(page);
    SnapTo(page, false);
}

}  // namespace platform
