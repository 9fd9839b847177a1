#pragma once
// The forward-run commands of the modeling page EXDTHD and the Modeling menu: RunFModel with
// its button and menu item, the Halt button, and the colour and marker rings' choice of
// record (SELDISPCURV, through SetEXDTHDmarkercolor of theo_disp_reset.h).

namespace zv::model {

/// Reads the forward-modeling panel into FModelParam before a run; returns 0, or -1 after a
/// validation message. Empty (the default): the record is run as it stands.
using RunModelReader = int (*)();
/// Installs the reader (nullptr: none); returns the previous one.
RunModelReader SetRunModelReader(RunModelReader reader);
/// Runs the installed reader: 0, or -1 after its message (the record then unchanged); 0 when
/// none is installed. Commands that change lists or records before their runs call it first.
int ReadRunModel();

/// A forward run of the panel's model with start-profile mode `startProfileMode` into history
/// row `historyIndex`: the results box (RESULTS of ANALRESULT) emptied, whatever follows; the
/// panel read into FModelParam, TheoDispInfo reset, the working memory
/// sized and FS_fModel run under the run-active guard (HaltProcessFlag cleared first). A run
/// into row 0 of INV then drops the INV rows above 0 from the model-source lists
/// (DropInversionRowItems). Then THDTYPE "All", EXDTYPE "Global R. " for a global-curve run (also every 2-D
/// run with data), else "Array R.", ARRAYDISPID "All", the page shown, its graph redrawn and the history plot
/// of PLOT_INV drawn for the run's row. Returns 0; -1 when the panel is refused, the run is refused, halted
/// or fails numerically (its text in a popup), its result files cannot be written or put in place, or the
/// memory cannot be had; the page's choices then stay, and so do the history rows, the last inversion row
/// (the inversion and its files) and the theoretical curves (a halted run's are cleared).
int RunFModel(int startProfileMode, int historyIndex);

int RunFModelCallback(int panel, int control, int event, void* callbackData, int eventData1, int eventData2);
int HaltProcessCallback(int panel, int control, int event, void* callbackData, int eventData1,
                        int eventData2);
int SetEXDTHDmarkercolorCallback(int panel, int control, int event, void* callbackData, int eventData1,
                                 int eventData2);
/// F. Modeling > Run Forward Modeling: the panel and the names of the run's result files
/// (ForwardRunNamesFault) judged first, then the inversion the run drops asked about
/// (InversionDropConsent; a refusal changes nothing and asks nothing), then
/// ITERNO holds "0" alone and RunFModel(0, 0) runs; a run that fails puts the three model-source
/// lists back as they were.
void RunFModelingMenuCallback(int menuBar, int menuItem, void* callbackData, int panel);

/// Registers the forward-run commands and the EXD/THD graph's callbacks.
int RegisterForwardRunCallbacks();

}  // namespace zv::model
