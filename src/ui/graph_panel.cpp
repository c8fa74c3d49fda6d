/*
 * Passes what the user and the logging run do to the graph on to free functions, lending them the
 * graph widget and the plotter, scale, mode and zoom state the panel owns. What they return is
 * then shown in the selectors, tooltips and cursor labels. Several results are optionals, and an
 * empty one leaves the widgets as they are. Restarting, clearing and zooming all also empty the
 * zoom history, since the views in it belong to axes that were just replaced.
 */
#include "ui/graph_panel.h"

#include "datalog/sample_tick.h"
#include "graph/amplitude_scale.h"
#include "graph/cursor_statistics.h"
#include "graph/graph_mode.h"
#include "graph/graph_restart.h"
#include "graph/plot_sample.h"
#include "graph/sample_window.h"
#include "graph/scale_selectors.h"
#include "graph/widgets/graph_widget.h"
#include "graph/widgets/print_graph.h"
#include "graph/zoom_all.h"
#include "graph/zoom_history.h"
#include "session/logging_session.h"
#include "settings/plot_appearance.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>

namespace vantrel {

void GraphPanel::fillSelectors()
{
    // The mode selector's handler does nothing for the mode already in force (Zoom); the other two set
    // their field, the axes and the tooltip, as the user's choice would.
    w_.mode->addItems(graphModeEntries());
    w_.mode->setCurrentIndex(int(GraphMode::Zoom));
    w_.mode->setToolTip(graphModeTooltip(GraphMode::Zoom));
    w_.amplitude->addItems(amplitudeEntries());
    w_.amplitude->setCurrentIndex(0);
    // Called directly because an empty selector normally makes its first entry current as soon as
    // entries are added, so setCurrentIndex(0) cannot be relied on to signal a change.
    onAmplitudeChosen(0);
    w_.sampleWindow->addItems(sampleEntries());
    w_.sampleWindow->setCurrentIndex(0);
    onSampleWindowChosen(0);
}

void GraphPanel::showAtStartUp()
{
    showGraphAtStartUp(*w_.graph);
    for (QLabel *l : std::as_const(w_.readOutLabels))
        l->setEnabled(false);
}

void GraphPanel::onAmplitudeChosen(int index)
{
    if (const auto tooltip = chooseAmplitudeScale(index, *w_.graph, scales_, plotter_, session_.reading()))
        w_.amplitude->setToolTip(*tooltip);
}

void GraphPanel::onSampleWindowChosen(int index)
{
    if (const auto tooltip = chooseSampleWindow(index, *w_.graph, scales_, graphMode_)) {
        w_.sampleWindow->setToolTip(*tooltip);
        // The clamp may have moved the cursors onto the new range.
        showCursorStatistics(*w_.graph, plotter_, session_.reading(), graphMode_);
    }
}

void GraphPanel::onGraphModeChosen(int index)
{
    const std::optional<GraphMode> mode = graphModeAt(index);
    if (!mode)
        return;
    const auto chosen = chooseGraphMode(*mode, *w_.graph, graphMode_, plotter_, session_.reading());
    if (!chosen)
        return;
    w_.mode->setToolTip(chosen->tooltip);
    for (QLabel *l : std::as_const(w_.readOutLabels))
        l->setEnabled(chosen->labelsEnabled);
    // A mode can be chosen without new read-outs; the value labels then keep their text.
    if (chosen->readouts)
        applyReadouts(*chosen->readouts);
}

void GraphPanel::onCursorMoved(int cursor, double x, double y)
{
    applyReadouts(readoutsAfterCursorMove(*w_.graph, plotter_, session_.reading(), cursor, x, y));
}

void GraphPanel::restartForRun()
{
    restartGraphForRun(*w_.graph, plotter_, scales_, session_.samplePeriodMs());
    zoomHistory_ = {};
}

void GraphPanel::plotSample(Reading &reading, RunState &run, const std::optional<LoggedSample> &sample)
{
    // Without a logged sample there is no time to take a stamp from, so kNoStamp goes to the plot
    // in its place.
    const qint64 stamp = sample ? localStampSeconds(*sample) : kNoStamp;
    if (const auto readouts = PLOT_SAMPLE(*w_.graph, reading, run, plotter_, scales_, graphMode_, stamp))
        applyReadouts(*readouts);
}

void GraphPanel::clearForClearMemory()
{
    clearGraphForClearMemory(*w_.graph, plotter_, scales_);
    zoomHistory_ = {};
}

QStringList GraphPanel::runFigures() const
{
    return runFigureLines(*w_.graph, plotter_.PLOTTED_UNIT);
}

void GraphPanel::applyReadouts(const CursorReadouts &r)
{
    // The order must match that of w_.values, as the two are paired by position. An empty optional
    // keeps the label's text, while a present but empty string blanks it. With only x1 and x1ToX2
    // set, just labels 0 and 4 are rewritten.
    const std::optional<QString> *texts[] = {&r.x1, &r.y1, &r.x2, &r.y2, &r.x1ToX2, &r.y1ToY2};
    for (std::size_t i = 0; i < w_.values.size(); ++i)
        if (*texts[i])
            w_.values[i]->setText(**texts[i]);
}

void GraphPanel::onZoomAll()
{
    const ScaleSelectorsShown shown = vantrel::ZOOM_ALL(*w_.graph, scales_);
    zoomHistory_ = {};
    w_.amplitude->setCurrentIndex(shown.amplitudeIndex);
    // Set after the index, so that this tooltip stands even if the change of index leads to
    // another being set.
    w_.amplitude->setToolTip(shown.amplitudeTooltip);
    w_.sampleWindow->setCurrentIndex(shown.sampleIndex);
    w_.sampleWindow->setToolTip(shown.sampleTooltip);
}

void GraphPanel::onWheelTurned(double key, double notches)
{
    wheelZoom(*w_.graph, zoomHistory_, key, notches);
}

void GraphPanel::onZoomedByUser(const ZoomView &before)
{
    noteZoom(zoomHistory_, before);
}

void GraphPanel::onZoomBack()
{
    stepBackZoom(*w_.graph, zoomHistory_);
}

void GraphPanel::onPrintGraph()
{
    // A new printer for each print, so choices made in it do not carry over to the next one.
    QPrinter printer;
    vantrel::PRINT_GRAPH(*w_.graph, dialogs_, printer, appearance_.FILL_TO_BASE);
}

}  // namespace vantrel
