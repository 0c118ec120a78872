#!/usr/bin/env python3
"""Runs a command against a private CUPS daemon with a PDF queue.

usage: with_cups_queue.py COMMAND [ARGS...]

Starts cupsd in the foreground with every folder, log and its socket in a new
temporary folder (nothing under /etc is read or written), adds the queue "PDF"
that writes its jobs to <folder>/out.pdf, makes it the default, runs COMMAND
with CUPS_SERVER, PUPIX2_CUPS_QUEUE and PUPIX2_CUPS_OUT set, then stops the
daemon it started and removes the folder. Three more queues fail every job at
its end: "Aborting" and "Stopping" send to a serial port that does not exist
and abort the job or stop the queue; "Unwritable" writes to a folder in place
of a file, which stops the job. Their names are in PUPIX2_CUPS_FAILING.
Exits 77 (skipped) where cupsd cannot run: it needs root to hand the filters
to user lp.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
PPD = "lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd"


def wait_until(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while not predicate():
        if time.monotonic() > deadline:
            raise SystemExit("timed out waiting for " + what)
        time.sleep(0.05)


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    cupsd = shutil.which("cupsd") or "/usr/sbin/cupsd"
    if os.geteuid() != 0 or not os.path.exists(cupsd) or not shutil.which("lpadmin"):
        print("skipped: needs root, cupsd and lpadmin", file=sys.stderr)
        return SKIP

    # The filters run as lp: no parent of the folder may be closed to others.
    folder = tempfile.mkdtemp(prefix="pupix2-cups-", dir="/tmp")
    os.chmod(folder, 0o755)
    paths = {name: os.path.join(folder, name) for name in ("root", "spool", "tmp", "cache", "state", "log")}
    for path in paths.values():
        os.makedirs(path)
        os.chmod(path, 0o755)
    os.chmod(paths["tmp"], 0o1777)
    socket = os.path.join(folder, "cups.sock")
    out = os.path.join(folder, "out.pdf")
    # A folder where the queue expects a file.
    unwritable = os.path.join(folder, "unwritable")
    os.makedirs(unwritable)

    with open(os.path.join(folder, "cupsd.conf"), "w") as f:
        f.write(f"""LogLevel info
Listen {socket}
ErrorPolicy abort-job
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
""")
    log = paths["log"]
    with open(os.path.join(folder, "cups-files.conf"), "w") as f:
        f.write(f"""ServerRoot {paths["root"]}
RequestRoot {paths["spool"]}
TempDir {paths["tmp"]}
CacheDir {paths["cache"]}
StateDir {paths["state"]}
AccessLog {log}/access_log
ErrorLog {log}/error_log
PageLog {log}/page_log
Printcap {paths["state"]}/printcap
FileDevice Yes
""")

    env = dict(os.environ, CUPS_SERVER=socket, HOME=folder,
               PUPIX2_CUPS_QUEUE="PDF", PUPIX2_CUPS_OUT=out,
               PUPIX2_CUPS_FAILING="Aborting Stopping Unwritable")
    daemon = subprocess.Popen([cupsd, "-f", "-c", os.path.join(folder, "cupsd.conf"),
                               "-s", os.path.join(folder, "cups-files.conf")],
                              stdin=subprocess.DEVNULL)
    try:
        def running():
            if daemon.poll() is not None:
                raise SystemExit("cupsd ended with code %d" % daemon.returncode)
            return subprocess.run(["lpstat", "-r"], env=env, capture_output=True,
                                  text=True).stdout.startswith("scheduler is running")
        wait_until(running, 20, "cupsd")
        subprocess.run(["lpadmin", "-p", "PDF", "-E", "-v", "file://" + out, "-m", PPD],
                       env=env, check=True)
        no_port = "serial:" + os.path.join(folder, "no-port")
        for name, device, policy in (("Aborting", no_port, "abort-job"),
                                     ("Stopping", no_port, "stop-printer"),
                                     ("Unwritable", "file://" + unwritable, "abort-job")):
            subprocess.run(["lpadmin", "-p", name, "-E", "-v", device, "-m", PPD,
                            "-o", "printer-error-policy=" + policy], env=env, check=True)
        subprocess.run(["lpadmin", "-d", "PDF"], env=env, check=True)
        return subprocess.run(sys.argv[1:], env=env).returncode
    finally:
        daemon.terminate()
        try:
            daemon.wait(timeout=20)
        except subprocess.TimeoutExpired:
            daemon.kill()
            daemon.wait()
        if os.environ.get("PUPIX2_CUPS_KEEP"):
            print("kept", folder, file=sys.stderr)
        else:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
