// The acquisition window's markers and marker spray, swaths and processing
// calibration, and status details (the rest of the window is in
// AcquisitionWindow.cpp).
#include "AcquisitionWindow.h"

#include "ui_AcquisitionWindow.h"

#include "AssistedTrajectoryEditor.h"
#include "CreateTargetDialog.h"
#include "StatusDetailsDialog.h"
#include "ViewControlWidget.h"

#include <CoreRT/BScanGL.h>
#include <CoreRT/Application.h>
#include <CoreRT/Array.h>
#include <CoreRT/AssistedTrajectory.h>
#include <CoreRT/BatteryButtonWidget.h>
#include <CoreRT/Distance.h>
#include <CoreRT/GPSStatusButtonWidget.h>
#include <CoreRT/LocaleSettings.h>
#include <CoreRT/Marker.h>
#include <CoreRT/MarkerManager.h>
#include <CoreRT/ProjectAcquisition.h>
#include <CoreRT/ProjectData.h>
#include <CoreRT/SceneTomography.h>
#include <CoreRT/StatusButtonWidget.h>
#include <CoreRT/Target.h>
#include <CoreRT/TargetManager.h>
#include <CoreRT/Track.h>
#include <CoreRT/TrackManager.h>

#include <RadarSetup/Channel.h>
#include <RadarSetup/Encoder.h>
#include <RadarSetup/RadarConfiguration.h>

#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

namespace Scandor {

// Markers

void AcquisitionWindow::setMarkerTool(unsigned int mode, bool checked, QWidget* other1, QWidget* other2)
{
    // The mode goes to the scene of every view, plan and B-scans alike, so a marker can be handled
    // in whichever view the user clicks.
    for (const auto& entry : _viewControls) {
        if (checked)
            entry.second->scene->beginTargetMode(mode);
        else
            entry.second->scene->endTargetMode();
    }
    // endTargetMode takes no mode, so switching one tool off ends whatever mode the scenes are in.
    // Locking the other two buttons while this one is checked keeps two tools from overlapping and
    // ending each other's mode.
    other1->setEnabled(!checked);
    other2->setEnabled(!checked);
}

void AcquisitionWindow::on_toolButtonMarker_toggled(bool checked)
{
    setMarkerTool(CoreRT::Scene::CollectMarker, checked, _form->toolButtonEditMarker, _form->toolButtonDeleteMarker);
}

void AcquisitionWindow::on_toolButtonDeleteMarker_toggled(bool checked)
{
    setMarkerTool(CoreRT::Scene::RemoveMarker, checked, _form->toolButtonMarker, _form->toolButtonEditMarker);
}

void AcquisitionWindow::on_toolButtonEditMarker_toggled(bool checked)
{
    setMarkerTool(CoreRT::Scene::ModifyMarker, checked, _form->toolButtonMarker, _form->toolButtonDeleteMarker);
}

// Walks the map in ascending key order, so if views 1 and 2 both show channel 3, view 1 is
// returned. The scene type is tested as well because the plan view sits in the same map.
ViewControlWidget* AcquisitionWindow::bscanOfChannel(int channel) const
{
    for (const auto& entry : _viewControls) {
        CoreRT::Scene* scene = entry.second->scene;
        if (scene->getType() == CoreRT::Scene::BScan && scene->getChannel() == channel)
            return entry.second;
    }
    return nullptr;
}

bool AcquisitionWindow::runTargetDialog(int channel, CoreRT::Target** created)
{
    *created = nullptr;
    ViewControlWidget* view = bscanOfChannel(channel);
    CreateTargetDialog dialog(_project, this);
    // The scan is null when no B-scan shows the channel or when the scene's data is not a BScanGL;
    // the dialog runs all the same.
    dialog.setScan(view ? dynamic_cast<CoreRT::BScanGL*>(view->scene->getData()) : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only after acceptance, so cancelling leaves the project's propagation velocity as it
    // was.
    if (CoreRT::ProjectData* data = _project->data())
        data->setPropagationVelocity(CoreRT::PropagationVelocity(dialog.propagationVelocity().asM_S()));
    *created = dialog.target();
    // True with *created still null is possible, so callers must test the pointer. The target
    // outlives the dialog, and the caller has to file it or delete it.
    return true;
}

namespace {
// The registry takes a target only while it has a project: one it refused
// stays ours and is deleted, not lost.
void fileNewTarget(CoreRT::Target* target)
{
    if (!target)
        return;
    CoreRT::TargetManager::addTarget(target);
    // Comparing pointers, not just testing that the id is found, also catches the case where
    // another target is registered under the same id.
    if (CoreRT::TargetManager::target(target->id()) != target)
        delete target;
}
}  // namespace

// Works on the newest marker of the shared list: the dialog runs while the list is still filled,
// and the list is emptied whether the dialog was accepted or cancelled, so the next marker starts
// from an empty one. Unchecking the button runs its toggled slot, which ends the target mode on
// the scenes and unlocks the other two tools.
void AcquisitionWindow::onMarkerAdded()
{
    const std::list<CoreRT::Marker>& markers = CoreRT::MarkerManager::markers();
    // back() on an empty list is undefined, so with no marker the tool is only switched off.
    if (markers.empty()) {
        _form->toolButtonMarker->setChecked(false);
        return;
    }
    CoreRT::Target* created = nullptr;
    if (runTargetDialog(markers.back().channel(), &created)) {
        _form->toolButtonMarker->setChecked(false);
        fileNewTarget(created);
        CoreRT::MarkerManager::clearMarkers();
    } else {
        CoreRT::MarkerManager::clearMarkers();
        _form->toolButtonMarker->setChecked(false);
    }
}

// Only reports the failure. The marker button is left checked, so the user can try again once more
// data has come in.
void AcquisitionWindow::onMarkerFailed()
{
    QMessageBox::critical(this, tr("Add marker failed"),
                          tr("Insufficient data to compute geographical marker coordinates.\n"
                             "Please acquire more data and retry."),
                          QMessageBox::Ok);
}

void AcquisitionWindow::onMarkerDeleted(CoreRT::Marker* marker)
{
    CoreRT::Target* target = marker ? marker->target() : nullptr;
    // A null marker, or one without a target, skips the question: the && stops before the name is
    // read, and only the tool is switched off.
    if (target &&
        QMessageBox::information(this, tr("Confirm"),
                                 tr("Do you want to remove marker from target ('%1').")
                                     .arg(QString::fromStdWString(target->name())),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) == QMessageBox::Yes) {
        target->removeMarker(marker);
        // A target does not stay registered without markers: taking one of two leaves it in place,
        // taking the last one unregisters it.
        if (target->markers().empty())
            CoreRT::TargetManager::removeTarget(target->id());
    }
    _form->toolButtonDeleteMarker->setChecked(false);
}

void AcquisitionWindow::onMarkerModified(CoreRT::Marker* marker)
{
    if (marker) {
        // The dialog works on the shared list, so the marker is put there first; the list holds
        // Marker values, so its entry is a separate object from the one passed in.
        CoreRT::MarkerManager::collect(*marker);
        CoreRT::Target* created = nullptr;
        if (runTargetDialog(CoreRT::MarkerManager::markers().back().channel(), &created)) {
            // The old target is touched only after acceptance. Cancelling leaves the marker
            // attached where it was.
            CoreRT::Target* old = marker->target();
            // Taken before the old target may leave the registry. When the dialog hands back the
            // target the marker already had, or both are null, nothing is filed as new.
            const bool same = created == old;
            if (old) {
                old->removeMarker(marker);
                if (old->markers().empty())
                    CoreRT::TargetManager::removeTarget(old->id());
            }
            if (!same)
                fileNewTarget(created);
        }
    }
    // Runs on every path, null marker and cancelled dialog included, so no collected marker is
    // left for the next tool.
    CoreRT::MarkerManager::clearMarkers();
    _form->toolButtonEditMarker->setChecked(false);
}

void AcquisitionWindow::on_toolButtonMarkerSpray_clicked()
{
    QMessageBox box;
    box.setWindowTitle(tr("Marker spray"));
    box.setText(tr("Do you want to mark on ground?"));
    box.setIconPixmap(QPixmap(QStringLiteral(":/Icons/spray.png")));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // No is the default, so pressing Enter by reflex does not start marking on the ground.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes)
        _project->activeMarkerSpray(100);
}

// Swaths

CoreRT::SceneTomography* AcquisitionWindow::planScene() const
{
    for (const auto& entry : _viewControls)
        if (entry.second->scene->getType() == CoreRT::Scene::Tomography)
            return static_cast<CoreRT::SceneTomography*>(entry.second->scene);
    return nullptr;
}

void AcquisitionWindow::showRecordedSwaths()
{
    CoreRT::SceneTomography* map = planScene();
    CoreRT::TrackManager* tracks = _project ? _project->trackManager() : nullptr;
    if (map && tracks) {
        tracks->mergeTracks(false);
        const std::shared_ptr<CoreRT::Array> array = tracks->currentArray();
        // Without a current array the swaths are requested for array id 0.
        const unsigned int arrayId = array ? static_cast<unsigned int>(array->id()) : 0u;
        for (const auto& entry : tracks->tracks())
            if (entry.second && !entry.second->isEmpty())
                map->addSwath(entry.second->swath(arrayId));
    }
    // The order of the tests matters: the trajectory is dereferenced only once the project is
    // known to exist and to be assisted. The action is updated even when there is no plan view or
    // track manager, and is disabled without a project.
    const bool selectable = _project && !_project->isAcquisitionRunning() && _project->isAssisted() &&
                            _project->assistedTrajectory()->isEnabled();
    _form->actionSelect_Swath->setEnabled(selectable);
}

void AcquisitionWindow::deleteLastSwath()
{
    const std::vector<int> saved = _project->savedTrackIDs();
    if (saved.empty()) {
        QMessageBox::information(this, tr("Information"), tr("No swaths to be deleted"), QMessageBox::Ok);
        return;
    }
    // The last id of the saved list is the one offered: with 1, 2 and 5 saved, swath 5 goes.
    const int id = saved.back();
    // Two named buttons, "Delete" the default and no escape: Escape and the
    // close button do nothing.
    QMessageBox box(QMessageBox::Warning, tr("Warning"),
                    tr("All data from swath [%1] and related markers will be deleted permanently.\n"
                       "Are you sure to proceed?")
                        .arg(id),
                    QMessageBox::NoButton, this);
    QPushButton* erase = box.addButton(tr("Delete"), QMessageBox::ActionRole);
    QPushButton* keep = box.addButton(tr("No"), QMessageBox::ActionRole);
    box.setDefaultButton(erase);
    box.exec();
    // Goes on only for a click on Delete; any other outcome leaves the swath untouched.
    if (box.clickedButton() == keep || box.clickedButton() != erase)
        return;
    // The plan view drops just this swath, while the other scenes are cleared whole. The views let
    // go of the data before the project erases the track.
    for (const auto& entry : _viewControls) {
        CoreRT::Scene* scene = entry.second->scene;
        if (scene->getType() == CoreRT::Scene::Tomography)
            scene->removeSwath(id);
        else
            scene->clearData();
    }
    _project->eraseTrack(id);
    // Erasing changes what is saved, so the actions' states are worked out again.
    updateActions();
}

void AcquisitionWindow::editStartingPoint()
{
    if (!_project || !_project->assistedTrajectory())
        return;
    // The editor gets the project's own trajectory object, and the dialog's result is not used
    // here.
    AssistedTrajectoryEditor editor(_project->assistedTrajectory(), AssistedTrajectoryEditor::NextSwath, this);
    editor.exec();
}

void AcquisitionWindow::on_toolButtonResetCalibration_clicked()
{
    const std::shared_ptr<RadarSetup::RadarConfiguration> configuration = _project->getRadarConfiguration();
    if (!configuration)
        return;
    // Encoder steps per trace times metres per step, then 128 traces, each
    // product in single precision.
    const float perTrace = static_cast<float>(configuration->channel(1).encoderStack()) * configuration->encoder().step();
    // With an encoder stack of 4 and a step of 0.005 m, a trace covers 0.02 m and 128 traces cover
    // 2.56 m. The length only fills the question below; the reset itself takes no argument.
    const float metres = perTrace * 128.0f;
    CoreRT::Distance unit = CoreRT::Distance::meters();
    // Metres remain the unit when no application object exists.
    if (const CoreRT::Application* application = CoreRT::Application::_sharedThis)
        unit = const_cast<CoreRT::Application*>(application)->localeSettings().distanceUnits();
    // Metres per display unit, with 1 in place of a zero or negative value so that the division
    // below stays defined. For feet, 2.56 / 0.3048 is shown as 8.40.
    const double factor = unit.asBaseUnits(1.0) > 0.0 ? unit.asBaseUnits(1.0) : 1.0;
    const QString length =
        QStringLiteral("%1%2").arg(QString::number(metres / factor, 'f', 2), QString::fromStdString(unit.symbol()));

    QMessageBox box;
    box.setWindowTitle(tr("Refresh processing calibration"));
    box.setText(tr("Last %1 will be used for processing calibration. Refreshed processing will be applied to new "
                   "data. Do you want to proceed?")
                    .arg(length));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes)
        _project->resetProcessingCalibration();
}

// Status details

// The button has flipped its checked state already when this runs.
void AcquisitionWindow::toggleStatusPanel(int kind, CoreRT::StatusButtonWidget* button)
{
    // Each button adds or removes only its own panel, so several can be shown in the dialog
    // together.
    if (button->isChecked()) {
        _statusDialog->addStatusButton(kind, button);
        _statusDialog->showDetails();
    } else {
        _statusDialog->removeStatusButton(kind);
    }
}

void AcquisitionWindow::onShowRadarStatus() { toggleStatusPanel(StatusDetailsDialog::Radar, _radarButton); }

void AcquisitionWindow::onShowGPSStatus() { toggleStatusPanel(StatusDetailsDialog::Positioning, _positioningButton); }

void AcquisitionWindow::onShowBatteryStatus() { toggleStatusPanel(StatusDetailsDialog::Battery, _batteryButton); }

// Brings the buttons back in step with the hidden dialog. Were one left checked, its next click
// would uncheck it and remove a panel instead of showing it.
void AcquisitionWindow::onHideStatusDialog()
{
    _radarButton->setChecked(false);
    _positioningButton->setChecked(false);
    _batteryButton->setChecked(false);
}

}  // namespace Scandor
