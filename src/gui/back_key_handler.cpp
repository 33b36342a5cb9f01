#include "gui/back_key_handler.h"

#include "gui/gui_controller.h"
#include "platform/input/input.h"
#include "platform/object/scene_manager.h"
#include "platform/reflect/registry.h"
#include "platform/ui/selectable.h"
#include "services/ombrix_gdpr.h"
#include "services/ombrix_gdpr_canvas.h"

VANTOR_REGISTER_COMPONENT(BackKeyHandler) {}

void BackKeyHandler::Update() {
    if (!platform::Input::GetKeyDown(platform::KeyCode::Escape)) return;
    // The consent window is drawn above every other window: while it shows, the back key is its.
    if (OmbrixGDPRCanvas* consent = OmbrixGDPR::Window(); consent && consent->IsShown()) {
        consent->GoBack();
        return;
    }
    const GuiController* gui = platform::FindObjectOfType<GuiController>();
    if (platform::Button* back = gui ? gui->PlainContinueButton() : nullptr) back->onClick.Invoke();
}
