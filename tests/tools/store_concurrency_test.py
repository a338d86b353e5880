#!/usr/bin/env python3
"""The settings file shared by several programs: real tavikctl processes racing to create it,
a real sqlite3 shell holding its write lock, a file and a folder the user may not write, and
two writers at once. Every change that tavikctl reports as done is in the file; every one that
is not was reported ("not saved", exit status 3); the file is never left half-made.

Usage: store_concurrency_test.py TAVIKCTL [WRITERS_SECONDS]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

TAVIKCTL = None
WRITERS_SECONDS = 5.0
SKIPPED = 77
NOBODY = 65534


def run(arguments, db, user=None):
    command = [TAVIKCTL, "--simulate", "--db", db] + arguments
    if user is not None:
        command = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + command
    done = subprocess.run(command, capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout


def sql(db, query):
    done = subprocess.run(["sqlite3", "-batch", db, query], capture_output=True, text=True,
                          timeout=60)
    return done.stdout.strip()


def stored(db, key, profile=1):
    return sql(db, "SELECT value FROM t_configdata WHERE profile = %d AND key = '%s'" %
               (profile, key))


class SharedSettingsFile(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tavik-shared-")
        os.chmod(self.folder, 0o755)
        self.db = os.path.join(self.folder, "shared.db")

    def tearDown(self):
        os.chmod(self.folder, 0o755)
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_two_processes_creating_the_file_leave_it_complete(self):
        for attempt in range(40):
            for name in os.listdir(self.folder):
                os.remove(os.path.join(self.folder, name))
            command = [TAVIKCTL, "--simulate", "--db", self.db, "profile", "list"]
            racers = [subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
                      for _ in range(2)]
            answers = [(racer.wait(timeout=60), racer.stdout.read()) for racer in racers]
            for racer in racers:
                racer.stdout.close()
            with self.subTest(attempt=attempt):
                listed = "1 Profile 1 (current)\n2 Profile 2\n3 Profile 3\n4 Profile 4\n"
                for status, out in answers:
                    # Either the complete list, or told that the file was busy.
                    self.assertTrue((status, out) == (0, listed) or
                                    (status == 3 and "busy" in out), (status, out))
                self.assertEqual(
                    sql(self.db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                 "AND name LIKE 't_%'"), "10")
                self.assertEqual(sql(self.db, "SELECT group_concat(name, ',') FROM "
                                              "t_profile_data"),
                                 "Profile 1,Profile 2,Profile 3,Profile 4")
                self.assertEqual(sql(self.db, "SELECT count(*) FROM t_configdata"), "152")
                self.assertEqual(sql(self.db, "SELECT profile FROM t_profile_data "
                                              "WHERE status = 1"), "1")

    def test_a_writer_holding_the_lock_makes_changes_wait_or_fail_as_not_saved(self):
        self.assertEqual(run(["profile", "list"], self.db)[0], 0)
        cases = [
            # (what, seconds the other writer holds the lock, exit status, stored value)
            ("released within the wait", 1, 0, "1700"),
            ("held past the wait", 6, 3, "1600"),
        ]
        for name, seconds, status, value in cases:
            with self.subTest(name):
                self.assertEqual(run(["dpi", "2", "1600"], self.db)[0], 0)
                marker = os.path.join(self.folder, "locked")
                holder = subprocess.Popen(
                    ["sqlite3", self.db],
                    stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
                holder.stdin.write("BEGIN IMMEDIATE;\n"
                                   "UPDATE t_configdata SET value = value WHERE 0;\n"
                                   ".shell touch '%s'\n.shell sleep %d\nCOMMIT;\n" %
                                   (marker, seconds))
                holder.stdin.close()
                while not os.path.exists(marker):
                    time.sleep(0.02)
                got, out = run(["dpi", "2", "1700"], self.db)
                holder.wait(timeout=60)
                os.remove(marker)
                self.assertEqual(got, status, out)
                if status == 3:
                    self.assertEqual(out, 'dpi stage 2=1700 not saved: the settings file "%s" '
                                          'is busy, read-only or damaged\n' % self.db)
                self.assertEqual(stored(self.db, "dpi_group1_value"), value)

    def test_a_file_or_folder_the_user_may_not_write(self):
        if os.geteuid() == 0 and shutil.which("setpriv") is None:
            self.skipTest("running as root without setpriv: nothing is read-only")
        user = NOBODY if os.geteuid() == 0 else None
        self.assertEqual(run(["profile", "list"], self.db)[0], 0)
        # A read-only file in a folder where its write-ahead log may be made: it is read, and
        # every change is refused.
        os.chmod(self.db, 0o444)
        os.chmod(self.folder, 0o777)
        cases = [
            (["dpi", "2", "1700"], "dpi stage 2=1700 not saved"),
            (["rate", "250"], "rate 250 Hz not saved"),
            (["dpi", "--count", "3"], "dpi count=3 not saved"),
            (["profile", "switch", "2"], "profile 2 not saved"),
            (["button", "4", "disabled"], "button 4 disabled not saved"),
            (["set", "report_rate", "1"], "report_rate=1 not saved"),
        ]
        for arguments, said in cases:
            with self.subTest(" ".join(arguments)):
                status, out = run(arguments, self.db, user)
                self.assertEqual(status, 3, out)
                self.assertTrue(out.startswith(said), out)
        self.assertEqual(stored(self.db, "dpi_group1_value"), "1600")
        self.assertEqual(stored(self.db, "report_rate"), "2")
        self.assertEqual(stored(self.db, "dpi_count"), "6")
        self.assertEqual(sql(self.db, "SELECT profile FROM t_profile_data WHERE status = 1"), "1")
        # In a folder the user may not write, an existing file cannot be used and a new one
        # is not made.
        os.chmod(self.folder, 0o555)
        for db in (self.db, os.path.join(self.folder, "new.db")):
            with self.subTest(db):
                status, out = run(["dpi", "2", "1700"], db, user)
                self.assertEqual(status, 3, out)
                self.assertIn("cannot open or create", out)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "new.db")))
        self.assertEqual(stored(self.db, "dpi_group1_value"), "1600")

    def test_two_writers_lose_nothing_that_was_reported_done(self):
        self.assertEqual(run(["profile", "list"], self.db)[0], 0)
        script = ("end=$(($(date +%%s%%N) + %d)); n=0\n"
                  "while [ $(date +%%s%%N) -lt $end ]; do n=$((n+1))\n"
                  "  out=$('%s' --simulate --db '%s' text add \"$1$n\" c); echo \"$? $1$n $out\"\n"
                  "  out=$('%s' --simulate --db '%s' %s); echo \"$? $out\"\n"
                  "done\n")
        ns = int(WRITERS_SECONDS * 1e9)
        writers = []
        for name, change in (("a", "rate $(( n % 2 == 0 ? 250 : 500 ))"),
                             ("b", "dpi 3 $(( 1000 + n * 50 ))")):
            body = script % (ns, TAVIKCTL, self.db, TAVIKCTL, self.db, change)
            writers.append(subprocess.Popen(["bash", "-c", body, "writer", name],
                                            stdout=subprocess.PIPE, text=True))
        logs = [writer.communicate(timeout=120)[0].splitlines() for writer in writers]
        texts = set(sql(self.db, "SELECT name FROM t_text_data").splitlines())
        reported_done = 0
        for log in logs:
            last_setting = None
            for line in log:
                status, rest = line.split(" ", 1)
                self.assertIn(status, ("0", "3"), line)
                if rest.split(" ")[0] in ("rate", "dpi"):
                    if status == "0":
                        last_setting = rest
                        reported_done += 1
                    else:
                        self.assertIn("not saved", rest)
                    continue
                name = rest.split(" ")[0]
                if status == "0":
                    reported_done += 1
                    self.assertIn(name, texts, line)
                else:
                    self.assertIn("not saved", rest)
                    self.assertNotIn(name, texts, line)
            # Each writer runs its changes one after another: its last reported change holds.
            if last_setting and last_setting.startswith("rate"):
                hertz = last_setting.split(" ")[1]
                self.assertEqual(stored(self.db, "report_rate"),
                                 {"250": "1", "500": "2"}[hertz])
            elif last_setting:
                self.assertEqual(stored(self.db, "dpi_group2_value"),
                                 last_setting.split("=")[1].split(" ")[0])
        self.assertGreater(reported_done, 4)


class HostileImportFiles(unittest.TestCase):
    """Hostile files from the fuzz corpora: an import that is refused leaves the settings file
    exactly as it was (compared as the sqlite3 shell dumps it)."""

    def test_refused_imports_change_nothing(self):
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        files = []
        for folder in ("fuzz/corpus/xml_doc", "tests/data/xml/crashes",
                       "fuzz/corpus/import_files_fuzzer"):
            path = os.path.join(source, folder)
            if os.path.isdir(path):
                files += sorted(os.path.join(path, name) for name in os.listdir(path))
        self.assertTrue(files)
        folder = tempfile.mkdtemp(prefix="tavik-hostile-")
        try:
            db = os.path.join(folder, "settings.db")
            self.assertEqual(run(["profile", "list"], db)[0], 0)
            refused = 0
            for path in files:
                for kind in ("profile", "macro"):
                    with self.subTest(kind=kind, file=os.path.basename(path)):
                        before = sql(db, ".dump")
                        status, out = run([kind, "import", path], db)
                        self.assertIn(status, (0, 1, 2), out)
                        if status == 2:
                            refused += 1
                            self.assertEqual(sql(db, ".dump"), before, out)
            self.assertGreater(refused, 10)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    TAVIKCTL = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:
        WRITERS_SECONDS = float(sys.argv[2])
    if shutil.which("sqlite3") is None:
        print("the sqlite3 shell is not installed: skipped")
        sys.exit(SKIPPED)
    unittest.main(argv=sys.argv[:1], verbosity=2)
