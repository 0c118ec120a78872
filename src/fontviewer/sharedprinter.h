#pragma once

class QPrinter;

// The one printer of the process, shared by every print job: the printer and
// paper chosen in a dialog stay chosen for later jobs, and so does the job
// title once set.
QPrinter &sharedPrinter();
