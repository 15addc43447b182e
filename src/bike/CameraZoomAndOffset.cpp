/*
 * While the player's collider stays inside the zone, writes the zone's framing into the camera rig
 * and selects the manual mode that uses it.
 */
#include "bike/CameraZoomAndOffset.h"

#include "bike/CameraFollow2D.h"
#include "core/GameObject.h"
#include "physics/Collider2D.h"
#include "state/Tags.h"

void CameraZoomAndOffset::OnTriggerStay2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag(Tags::Player)) return;
    if (CameraFollow2D* rig = CameraFollow2D::instance.ptr()) {
        rig->xOffset = offSet.x;
        rig->yOffset = offSet.y;
        rig->zoomAmount = zoomAmount;
    }
    CameraFollow2D::CamType = CameraMode::Manual;
}
