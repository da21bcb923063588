#!/usr/bin/perl
# oinksim: a stand-in for Oinkmaster in tests. It takes Oinkmaster's command line
# (-o OUTDIR -C CONFIG [-b BACKUPDIR] [-e]) and does what the file named by OINKSIM_CONTROL
# tells it (key=value lines):
#   source=FOLDER  copy every *.rules file of FOLDER into OUTDIR (the "downloaded" rules)
#   exit=N         end with exit code N after the work (default 0)
#   hang=SECONDS   sleep this long before doing anything
#   linger=SECONDS sleep this long after the rules are written, before ending
#   args=FILE      write the arguments it was given into FILE, one per line
# The configuration's "disablesid" lines comment out the rules with those sids, as Oinkmaster
# does. Without a readable configuration or an output folder it fails as Oinkmaster would.
use strict;
use warnings;
use File::Copy qw(copy);
use File::Basename qw(basename);

my ($outdir, $config, $backupdir, $reenable);
my @given = @ARGV;
while (@ARGV) {
    my $option = shift @ARGV;
    if    ($option eq '-o') { $outdir    = shift @ARGV; }
    elsif ($option eq '-C') { $config    = shift @ARGV; }
    elsif ($option eq '-b') { $backupdir = shift @ARGV; }
    elsif ($option eq '-e') { $reenable  = 1; }
    else { die "Unknown option $option\n"; }
}

my %control;
if (defined $ENV{OINKSIM_CONTROL} && open(my $fh, '<', $ENV{OINKSIM_CONTROL})) {
    while (<$fh>) {
        s/\s+$//;
        $control{$1} = $2 if /^(\w+)=(.*)$/;
    }
    close $fh;
}

if (defined $control{args} && open(my $out, '>', $control{args})) {
    print $out "$_\n" for @given;
    close $out;
}
sleep $control{hang} if $control{hang};

die "ERROR: no output directory given (-o)\n" unless defined $outdir && -d $outdir;
die "ERROR: configuration file \"$config\" not found\n" unless defined $config && -r $config;

my %disabled;
open(my $conf, '<', $config) or die "ERROR: cannot read $config: $!\n";
while (<$conf>) {
    s/\r?\n$//;
    next if /^\s*#/;
    if (/^\s*disablesids?\s+(.*)$/i) {
        $disabled{$_} = 1 for grep { /^\d+$/ } split(/\s*,\s*/, $1);
    }
}
close $conf;

if (defined $backupdir) {
    die "ERROR: backup directory \"$backupdir\" does not exist\n" unless -d $backupdir;
    for my $file (glob("$outdir/*.rules")) {
        copy($file, "$backupdir/" . basename($file)) or die "ERROR: backup failed: $!\n";
    }
}

if (defined $control{source}) {
    for my $file (glob("$control{source}/*.rules")) {
        open(my $in, '<', $file) or die "ERROR: cannot read $file: $!\n";
        my $target = "$outdir/" . basename($file);
        open(my $new, '>', "$target.new") or die "ERROR: cannot write $target: $!\n";
        while (my $line = <$in>) {
            # -e enables the rules the distribution ships disabled.
            $line =~ s/^#\s*(?=(alert|log|pass|drop)\s)// if $reenable;
            $line = "#$line"
                if $line =~ /^(alert|log|pass|drop)\s.*sid\s*:\s*(\d+)\s*;/ && $disabled{$2};
            print $new $line;
        }
        close $new;
        close $in;
        rename("$target.new", $target) or die "ERROR: cannot write $target: $!\n";
    }
}

sleep $control{linger} if $control{linger};
print "Oinkmaster stand-in done.\n";
exit($control{exit} // 0);
