#pragma once
// The graph panel's commands: the scale and mode selectors, the cursor read-outs, Auto Zoom All and
// printing, and what a run does to the plot. It holds the plotter's, the scales' and the mode's state.
#include "graph/graph_mode_state.h"
#include "graph/plotter_state.h"
#include "graph/scales_state.h"
#include "graph/zoom_history.h"

#include <QList>
#include <array>
#include <optional>

class QComboBox;
class QLabel;

namespace vantrel {

class Dialogs;
class GraphWidget;
class LoggingSession;
struct CursorReadouts;
struct LoggedSample;
struct PlotAppearance;
struct Reading;
struct RunState;

struct GraphPanelWidgets {
    GraphWidget *graph = nullptr;  // GRAPH_CWGraph
    QComboBox *amplitude = nullptr;
    QComboBox *sampleWindow = nullptr;
    QComboBox *mode = nullptr;
    QList<QLabel *> readOutLabels;        // the twelve cursor read-out labels, captions and values
    std::array<QLabel *, 6> values = {};  // X1, Y1, X2, Y2, X1-X2, Y1-Y2
};

class GraphPanel {
public:
    GraphPanel(const GraphPanelWidgets &widgets, const LoggingSession &session, Dialogs &dialogs,
               const PlotAppearance &appearance)
        : w_(widgets), session_(session), dialogs_(dialogs), appearance_(appearance)
    {}

    // Start-up, in two steps of the window's order: the selectors filled and chosen, then the graph.
    void fillSelectors();
    void showAtStartUp();

    void onAmplitudeChosen(int index);
    void onSampleWindowChosen(int index);
    void onGraphModeChosen(int index);
    void onCursorMoved(int cursor, double x, double y);
    void onZoomAll();
    void onWheelTurned(double key, double notches);
    void onZoomedByUser(const ZoomView &before);
    void onZoomBack();
    void onPrintGraph();

    void restartForRun();
    void plotSample(Reading &reading, RunState &run, const std::optional<LoggedSample> &sample);
    void clearForClearMemory();
    // The run's minimum, maximum and mean as the statistics note writes them.
    QStringList runFigures() const;

private:
    void applyReadouts(const CursorReadouts &readouts);

    GraphPanelWidgets w_;
    const LoggingSession &session_;
    Dialogs &dialogs_;
    const PlotAppearance &appearance_;
    PlotterState plotter_;
    ScalesState scales_;
    GraphModeState graphMode_;
    ZoomHistory zoomHistory_;
};

}  // namespace vantrel
