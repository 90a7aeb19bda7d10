/*
 * Brings up the app-events service and reports activations from two places, the init callback and
 * each resume, both of which look the service up afresh and check that it is initialized.
 */
#include "core/AppEventsInit.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AppEventsService.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(AppEventsInit)

void AppEventsInit::Awake() {
    SceneManager::DontDestroyOnLoad(*gameObject());
    AppEventsService* service = AppEventsService::current();
    if (!service) {
        Log::Line("app events: no app-events service, activations are not reported");
        return;
    }
    // The service outlives every component; the callback asks for it again rather than keep it.
    service->Init([] {
        AppEventsService* s = AppEventsService::current();
        if (s && s->IsInitialized()) s->ActivateApp();
    });
}

void AppEventsInit::OnApplicationPause(bool paused) {
    if (paused) return;
    AppEventsService* service = AppEventsService::current();
    // A resume that comes before initialization has finished is not reported here; the callback in
    // Awake covers it.
    if (service && service->IsInitialized()) service->ActivateApp();
}

}  // namespace br
