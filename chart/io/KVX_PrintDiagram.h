#pragma once
// Printing the diagram: "Diagramm drucken", then one job titled "Kurvex" with one page
// per copy, the layout scaled by PrintScale and centred on the page, no marks.
class Printer;
class TKVX_GraphicArea;

// The printer the chart prints on: one over the shared Qt printer, unless a program or
// a test installed another (not owned; nullptr returns to the shared one).
Printer& ChartPrinter();
void SetChartPrinter(Printer* printer);

// Shows the dialog for the area and prints on OK. However it ends (cancel, failure), the
// area leaves the print state and is laid out and repainted for the window again;
// failures pass on after that.
void PrintDiagram(TKVX_GraphicArea& area, Printer& printer);

// The job itself: scale and copies as the dialog gave them. Same guarantees as above;
// a job that fails while drawing is aborted.
void PrintPages(TKVX_GraphicArea& area, Printer& printer, int scale, int copies);

// The preview of the job as PrintPages would print it on the printer, one page per copy.
void PreviewPages(TKVX_GraphicArea& area, Printer& printer, int scale, int copies);
