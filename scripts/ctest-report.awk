# Reads a ctest log (--output-on-failure) and prints what a CI log needs to say why:
#   mode=failures  each failed entry with its output; of a GoogleTest suite only the cases
#                  that failed (or were running when the process died), the skipped ones and
#                  the summary, not the cases that passed
#   mode=retried   the entries that failed once and passed on their second try, with the
#                  GoogleTest cases that failed in the first try
# Usage: awk -v mode=failures -f scripts/ctest-report.awk ctest.log

function entry_name(line,    name) {
  name = line
  sub(/^.*Test +#[0-9]+: /, "", name)
  sub(/ +\.\.+.*$/, "", name)
  return name
}

function flush_case() {
  if (case_lines != "") {
    print_limited(case_lines)
  }
  case_lines = ""
}

function print_limited(text,    count, i, parts) {
  count = split(text, parts, "\n")
  for (i = 1; i < count; i++) {
    if (printed_in_entry < 150) {
      print parts[i]
    } else if (printed_in_entry == 150) {
      print "   ... (more output in the log file)"
    }
    printed_in_entry++
  }
}

function end_block() {
  if (in_failed) {
    flush_case()
  }
  in_failed = 0
  in_case = 0
  current = ""
}

# A status line; a second try's has no "n/N" count before it.
/^ *Start +[0-9]+: / || /^ *([0-9]+\/[0-9]+ +)?Test +#[0-9]+: / || /^[0-9]+% tests passed/ {
  end_block()
}

/^ *([0-9]+\/[0-9]+ +)?Test +#[0-9]+: / {
  name = entry_name($0)
  if ($0 ~ /\*\*\*(Failed|Exception|Timeout)/ || $0 ~ / Failed /) {
    failed_once[name] = 1
    current = name
    if (mode == "failures") {
      print
      in_failed = 1
      printed_in_entry = 0
    }
  } else if ($0 ~ / Passed / && failed_once[name]) {
    retried[name] = 1
    order[++retried_count] = name
  }
  next
}

current != "" {
  line = $0
  # The cases that failed in this try of the entry, for the retried listing.
  if (index(line, "[  FAILED  ] ") == 1 && line !~ /listed below/) {
    test_case = line
    test_case = substr(test_case, 14)
    sub(/ .*$/, "", test_case)
    sub(/,$/, "", test_case)
    if (index(failed_cases[current], test_case) == 0) {
      failed_cases[current] = failed_cases[current] (failed_cases[current] == "" ? "" : ", ") test_case
    }
  }
  if (!in_failed) {
    next
  }
  if (index(line, "[ RUN      ] ") == 1) {
    flush_case()
    in_case = 1
    case_lines = line "\n"
    next
  }
  if (in_case) {
    case_lines = case_lines line "\n"
    if (index(line, "[       OK ] ") == 1) {
      case_lines = ""
      in_case = 0
    } else if (index(line, "[  FAILED  ] ") == 1 || index(line, "[  SKIPPED ] ") == 1) {
      flush_case()
      in_case = 0
    }
    next
  }
  if (index(line, "[==========] ") == 1 || index(line, "[----------] ") == 1 ||
      index(line, "Note: Google Test filter") == 1) {
    next
  }
  print_limited(line "\n")
}

END {
  end_block()
  if (mode == "retried") {
    for (i = 1; i <= retried_count; i++) {
      name = order[i]
      if (failed_cases[name] != "") {
        print "  " name " (" failed_cases[name] ")"
      } else {
        print "  " name
      }
    }
  }
}
